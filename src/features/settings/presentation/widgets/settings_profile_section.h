#pragma once

#include <QCoroTask>
#include <QWidget>

class AuthProvider;
class Avatar;
class FormTextField;
class QLabel;
class QPushButton;
class WrapRow;

// Who is signed in, for which business; the name and phone of the cloud account and its password.
// Both changes go straight to the cloud through AuthProvider, never through the local file.
class SettingsProfileSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsProfileSection(QWidget* parent = nullptr);

    // The first characters of the first two words of the trimmed name, upper-cased; "U" for none.
    static QString initials(const QString& name);

    FormTextField* nameField() const { return _name; }
    FormTextField* phoneField() const { return _phone; }
    FormTextField* emailField() const { return _email; }
    FormTextField* currentPasswordField() const { return _current; }
    FormTextField* newPasswordField() const { return _new; }
    FormTextField* confirmPasswordField() const { return _confirm; }
    QPushButton* savePersonalButton() const { return _savePersonal; }
    QPushButton* savePasswordButton() const { return _savePassword; }
    bool isSavingPersonal() const { return _personalBusy; }
    bool isSavingPassword() const { return _passwordBusy; }
    QLabel* previewName() const { return _previewName; }
    QLabel* previewPhone() const { return _previewPhone; }
    QLabel* previewBusinessId() const { return _previewBusinessId; }
    // Fills the personal fields from the record as it is now and empties the password fields, as a
    // section opened anew shows them; nothing while a change is being saved.
    void refill();

private:
    QWidget* buildPreview();
    QWidget* buildPersonalForm();
    QWidget* buildPasswordForm();
    void render();
    void setPersonalBusy(bool busy);
    void setPasswordBusy(bool busy);
    QCoro::Task<> savePersonal();
    QCoro::Task<> savePassword();

    AuthProvider& _auth;
    Avatar* _avatar = nullptr;
    QLabel* _previewName = nullptr;
    QLabel* _previewRole = nullptr;
    QLabel* _previewEmail = nullptr;
    QLabel* _previewBusiness = nullptr;
    QLabel* _previewPhone = nullptr;
    QLabel* _previewBusinessId = nullptr;
    QWidget* _businessIdTile = nullptr;
    FormTextField* _name = nullptr;
    FormTextField* _phone = nullptr;
    FormTextField* _email = nullptr;
    FormTextField* _current = nullptr;
    FormTextField* _new = nullptr;
    FormTextField* _confirm = nullptr;
    QPushButton* _savePersonal = nullptr;
    QPushButton* _savePassword = nullptr;
    bool _personalBusy = false;
    bool _passwordBusy = false;
};
