#pragma once

#include <QWidget>

class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// A labelled input of a form: a leading icon, the text box (one line, several lines, or a password
// with an eye button that shows and hides it) and a red message under it once a check has failed.
// A box of several lines says under it that Shift+Enter starts a new line (Enter moves on).
// A one-line box can also be one the caller made (a NumberField with its currency symbol or "%"),
// and carry trailing action buttons (a refresh that suggests a value), a grey helper line, and a lock
// that makes it read-only.
class FormTextField : public QWidget {
    Q_OBJECT
public:
    enum class Kind { line, multiLine, password };

    FormTextField(const QString& label, const QString& iconLigature, Kind kind = Kind::line,
                  QWidget* parent = nullptr);
    // A one-line field around `editor` (taking ownership), such as a NumberField.
    FormTextField(const QString& label, const QString& iconLigature, QLineEdit* editor,
                  QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setPlaceholder(const QString& hint);
    // The height of a multi-line box, in lines of text (two unless set).
    void setVisibleLines(int lines);
    // An empty message hides it. While a message shows, the helper line is hidden.
    void setError(const QString& message);
    QString error() const;
    // The checks of a form on save: shows `message` under the field unless `passes`, and answers it.
    bool check(bool passes, const QString& message);
    // Passes when the trimmed text is not empty.
    bool require(const QString& message);
    bool isTextHidden() const;

    // One-line kinds only. An icon button at the end of the box; connect to the action's triggered signal.
    QAction* addTrailingAction(const QString& iconLigature, const QString& toolTip);
    // A widget beside the box (a quick add), level with it whatever notes stand under the box.
    void addBesideBox(QWidget* widget);
    // A grey line under the box; empty hides it.
    void setHelperText(const QString& text);
    QString helperText() const;
    // Read-only with a lock icon at the end of the box; the text can still be selected and copied.
    void setLocked(bool locked, const QString& reason = {});
    bool isLocked() const;

    // The editing widget (a QLineEdit or QPlainTextEdit), for focus and key input.
    QWidget* editor() const;
    // The one-line box; null for the multi-line kind.
    QLineEdit* lineEdit() const { return _line; }
    QToolButton* visibilityButton() const { return _eye; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateEye();
    void build(const QString& label, const QString& iconLigature, Kind kind, QLineEdit* line);
    void updateNotes();

    QLineEdit* _line = nullptr;
    QPlainTextEdit* _multi = nullptr;
    QToolButton* _eye = nullptr;
    QHBoxLayout* _boxRow = nullptr;
    QLabel* _error = nullptr;
    QLabel* _helper = nullptr;
    QAction* _lock = nullptr;
};
