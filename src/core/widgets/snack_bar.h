#pragma once

#include <QFrame>

#include <memory>

class PlatformTimer;
class QLabel;

// A short message floating at the bottom of a window, over its content, that goes away by itself.
// A new message replaces the one shown. Failures show red, successes green.
class SnackBar : public QFrame {
    Q_OBJECT
public:
    enum class Kind { info, failure, success };

    // Shows `message` over the window of `context` for `durationMs`; returns the bar (owned by the
    // window) so a caller may look at it.
    static SnackBar* show(QWidget* context, const QString& message, Kind kind = Kind::info,
                          int durationMs = 4000);
    // The bar currently shown over the window of `context`, if any.
    static SnackBar* current(const QWidget* context);

    QString message() const;
    Kind kind() const { return _kind; }
    static QColor background(Kind kind);
    ~SnackBar() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SnackBar(QWidget* window, const QString& message, Kind kind);
    void place();

    Kind _kind;
    QLabel* _text;
    std::unique_ptr<PlatformTimer> _timer;
};
