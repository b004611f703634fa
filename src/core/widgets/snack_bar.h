#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class PlatformTimer;
class QAbstractItemView;
class QLabel;
class QPushButton;

// A short message floating at the bottom of a window, over its content, that goes away by itself.
// One bar is on screen at a time in the whole program, whichever window it is over (a dialog's bar
// would otherwise lie on the window's under it): a message shown with `show` replaces the one shown;
// one given to `enqueue` waits until the bars before it have gone, except that it takes the place of
// an older one given for the same widget that still waits, or that waits on screen for its action.
// A bar whose window closes hands what waits behind it on. A bar shown for a widget inside its window
// (a page, a section) goes when that widget goes or is hidden (its page left), and a message waiting
// for such a widget is dropped with it. A bar floats above the buttons and fields at the bottom of
// its window (a dialog's actions, a form's last field with its label), never over them, nor over a
// title, a close button, a switch, a label or a list's lines while there is room beside or above
// them. Failures show red, successes green.
class SnackBar : public QFrame {
    Q_OBJECT
public:
    enum class Kind { info, failure, success };
    // A duration that never ends: the bar stays until its action closes it.
    static constexpr int untilClosed = 0;

    struct Message {
        QString text;
        Kind kind = Kind::info;
        int durationMs = 4000;
        // A button at the bar's end that closes it; none when empty.
        QString actionLabel;
    };

    // Shows `message` over the window of `context` for `durationMs`; returns the bar (owned by the
    // window) so a caller may look at it.
    static SnackBar* show(QWidget* context, const QString& message, Kind kind = Kind::info,
                          int durationMs = 4000);
    // Shows `message` over the window of `context` once the bar shown, and every message queued
    // before this one, has gone.
    static void enqueue(QWidget* context, const Message& message);
    // The bar currently shown over the window of `context`, if any.
    static SnackBar* current(const QWidget* context);

    QString message() const;
    Kind kind() const { return _kind; }
    // Nothing when the bar has no action.
    QPushButton* actionButton() const { return _action; }
    // Closes the bar and shows the next queued message, if any.
    void dismiss();
    static QColor background(Kind kind);
    ~SnackBar() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A message waiting for its turn, and the window it is to be shown over.
    struct Waiting {
        Message message;
        QPointer<QWidget> window;
        // The widget it was shown for, when not the window itself.
        QPointer<QWidget> context;
        bool forWidget = false;
        const QObject* contextKey = nullptr;
    };
    SnackBar(QWidget* window, const Message& message);
    static SnackBar* present(QWidget* context, const Message& message, QList<Waiting> queue);
    // The bar a new one over `window` comes after: the one on screen over any window of the
    // program, else the one over `window` itself.
    static SnackBar* shownBefore(const QWidget* window);
    // Shows the first of `queue` whose window is still there, with the rest behind it.
    static void presentNext(QList<Waiting> queue);
    void place();
    // Where the bar stands at the bottom clear of `areas`, beside them or above them; none when only
    // over one of them.
    std::optional<QRect> placeAmong(const QList<QRect>& areas, const QRect& centred) const;
    // `centred` moved up until it lies on none of `areas`, or to the window's top.
    static QRect raisedAbove(const QList<QRect>& areas, const QRect& centred);
    // What a bar leaves in view: the window's titles, labels, buttons, switches and fields, and with
    // `withLines` the lines of its lists and read-only documents.
    QList<QRect> uncovered(bool withLines) const;
    // Where in `viewport` (the view's, in the window) the view's rows show their lines.
    QList<QRect> linesOf(const QAbstractItemView* view, const QRect& viewport) const;
    // Takes the bar off screen for good; answers what waited behind it.
    QList<Waiting> retire();
    // The widget this bar was shown for has gone or was hidden: the bar goes after it.
    void leaveWithContext();

    Kind _kind;
    QLabel* _text;
    QPushButton* _action = nullptr;
    std::unique_ptr<PlatformTimer> _timer;
    // Messages waiting behind this bar, oldest first.
    QList<Waiting> _queue;
    // The widget inside the window this bar was shown for; none when shown for the window itself.
    QPointer<QWidget> _context;
    const QObject* _contextKey = nullptr;
    bool _untilClosed = false;
    bool _dismissed = false;
};
