#pragma once

#include <QFrame>

#include <optional>

class QLabel;

// The red box above the sign-in and registration forms with the sign-in state's error text.
class AuthErrorBox : public QFrame {
    Q_OBJECT
public:
    explicit AuthErrorBox(QWidget* parent = nullptr);
    // Hidden while there is no message.
    void setMessage(const std::optional<QString>& message);
    QString message() const;

private:
    QLabel* _text;
};
