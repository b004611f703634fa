#pragma once

#include <QCoroTask>
#include <QWidget>

class AuthErrorBox;
class AuthProvider;
class BusyButton;
class FormTextField;

// Registration of a new store and its administrator account; on success the user is signed in.
class RegisterPage : public QWidget {
    Q_OBJECT
public:
    explicit RegisterPage(AuthProvider& auth, QWidget* parent = nullptr);

    FormTextField* businessNameField() const { return _businessName; }
    FormTextField* registrationNoField() const { return _registrationNo; }
    FormTextField* addressField() const { return _address; }
    FormTextField* nameField() const { return _name; }
    FormTextField* emailField() const { return _email; }
    FormTextField* phoneField() const { return _phone; }
    FormTextField* passwordField() const { return _password; }
    FormTextField* confirmField() const { return _confirm; }
    BusyButton* submitButton() const { return _submit; }
    AuthErrorBox* errorBox() const { return _errorBox; }

signals:
    // "Sign In" or the back arrow: back to the page that opened this one.
    void closeRequested();
    void registered();

private:
    QCoro::Task<> _handleRegister();
    bool validate();
    void render();

    AuthProvider& _auth;
    AuthErrorBox* _errorBox;
    FormTextField* _businessName;
    FormTextField* _registrationNo;
    FormTextField* _address;
    FormTextField* _name;
    FormTextField* _email;
    FormTextField* _phone;
    FormTextField* _password;
    FormTextField* _confirm;
    BusyButton* _submit;
    bool _refused = false;
};
