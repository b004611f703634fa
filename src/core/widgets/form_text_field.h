#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// A labelled input of a form: a leading icon, the text box (one line, several lines, or a password
// with an eye button that shows and hides it) and a red message under it once a check has failed.
class FormTextField : public QWidget {
    Q_OBJECT
public:
    enum class Kind { line, multiLine, password };

    FormTextField(const QString& label, const QString& iconLigature, Kind kind = Kind::line,
                  QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setPlaceholder(const QString& hint);
    // An empty message hides it.
    void setError(const QString& message);
    QString error() const;
    bool isTextHidden() const;

    // The editing widget (a QLineEdit or QPlainTextEdit), for focus and key input.
    QWidget* editor() const;
    QToolButton* visibilityButton() const { return _eye; }

private:
    void updateEye();

    QLineEdit* _line = nullptr;
    QPlainTextEdit* _multi = nullptr;
    QToolButton* _eye = nullptr;
    QLabel* _error = nullptr;
};
