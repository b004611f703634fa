#pragma once

#include <QScrollArea>

class QVBoxLayout;

// The scrolling, centred column that the sign-in and registration pages lay their content in.
class AuthPageFrame : public QScrollArea {
    Q_OBJECT
public:
    AuthPageFrame(int maxContentWidth, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return _column; }

private:
    QVBoxLayout* _column;
};
