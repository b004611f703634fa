#pragma once

#include <QPointer>
#include <QScrollArea>

class QVBoxLayout;

// The scrolling, centred column that the sign-in and registration pages lay their content in. Each
// time the page is shown the cursor stands in its first field, so typing goes there at once and never
// to a button (a Space on the back arrow would leave the page). The field that takes the focus comes
// into view.
class AuthPageFrame : public QScrollArea {
    Q_OBJECT
public:
    AuthPageFrame(int maxContentWidth, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return _column; }
    void setFirstField(QWidget* field) { _firstField = field; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* _column;
    QPointer<QWidget> _firstField;
};
