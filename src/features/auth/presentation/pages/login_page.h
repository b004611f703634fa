#pragma once

#include <QCoroTask>
#include <QWidget>

class AuthErrorBox;
class AuthProvider;
class BusyButton;
class FormTextField;
class QLabel;
class QPushButton;

// The sign-in screen: e-mail and password, the reason the last attempt or session ended, and the way
// to the registration page.
class LoginPage : public QWidget {
    Q_OBJECT
public:
    explicit LoginPage(AuthProvider& auth, QWidget* parent = nullptr);

    FormTextField* emailField() const { return _email; }
    FormTextField* passwordField() const { return _password; }
    BusyButton* signInButton() const { return _signIn; }
    AuthErrorBox* errorBox() const { return _errorBox; }
    // Shown while the business file found at sign-in is damaged, or a fresh copy stopped before the end.
    QPushButton* freshCopyButton() const { return _freshCopy; }

signals:
    void registerRequested();
    // After a successful sign-in: the router goes back to the sign-in gate.
    void signedIn();

private:
    // Signs in with the typed e-mail and password; `freshCopy` first sets the damaged file aside.
    QCoro::Task<> _handleLogin(bool freshCopy);
    bool validate();
    void render();

    AuthProvider& _auth;
    AuthErrorBox* _errorBox;
    FormTextField* _email;
    FormTextField* _password;
    BusyButton* _signIn;
    QPushButton* _freshCopy;
    QLabel* _copyProgress;
};
