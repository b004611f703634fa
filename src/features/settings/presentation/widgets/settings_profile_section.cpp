/*
 * Builds the profile page: a preview card of the signed-in account, a form for name and phone, and
 * a form for the password. AuthProvider holds the record. Its changed signal runs render(), which
 * rewrites only the preview, while refill() copies the record into the fields and is kept off that
 * signal. Each save is a coroutine that checks its fields, marks its form busy, awaits the
 * provider and reports in a snack bar. The section can be destroyed during that wait, so both
 * saves test a QPointer before touching any member again.
 */
#include "features/settings/presentation/widgets/settings_profile_section.h"

#include "core/providers/state_holder_registry.h"
#include "core/utils/phone_number.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/avatar.h"
#include "core/widgets/enter_walk.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/wrap_row.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/settings/presentation/widgets/settings_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {
const QColor kViolet(0xFF7C3AED);
const QColor kGreen(0xFF16A34A);

// Returns the tile and hands its value label back through the reference, so that the caller can
// keep it in a member. The label stays empty until render() fills it.
QWidget* infoTile(const QString& icon, const QString& caption, QLabel*& value, QWidget* parent) {
    auto* tile = new QWidget(parent);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(AppIcons::label(icon, 18, kViolet, tile), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(SettingsCard::mutedLabel(caption, tile));
    value = SettingsCard::label(QString(), 14, 600, tile);
    texts->addWidget(value);
    row->addLayout(texts);
    return tile;
}

// The stretch in front of the button pushes it to the right edge of the row.
QPushButton* rightButton(const QString& text, const QString& icon, QWidget* parent, QVBoxLayout* into) {
    auto* button = new QPushButton(text, parent);
    button->setIcon(AppIcons::icon(icon, Qt::white, 18));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(button);
    into->addLayout(row);
    return button;
}
// A running request: the button names it, an hourglass stands for its icon, and it can't be pressed.
void showBusy(QPushButton* button, bool busy, const QString& idleText, const QString& busyText,
              const QString& icon) {
    // Everything follows from the one flag, so the call with false undoes what the call with true
    // changed. The idle text and icon must therefore match those the button was built with.
    button->setText(busy ? busyText : idleText);
    button->setIcon(AppIcons::icon(busy ? QStringLiteral("hourglass_top") : icon, Qt::white, 18));
    button->setEnabled(!busy);
}
} // namespace

// The provider is bound as a reference for the section's whole life, so it has to be in the
// registry before this runs and must outlive the section.
SettingsProfileSection::SettingsProfileSection(QWidget* parent)
    : QWidget(parent), _auth(StateHolderRegistry::current().get<AuthProvider>()) {
    setObjectName(QStringLiteral("settings_profile_section"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // The three builders come first because they create the labels and fields that refill() and
    // render() write to.
    layout->addWidget(buildPreview());
    layout->addWidget(buildPersonalForm());
    layout->addWidget(buildPasswordForm());

    // The fields are filled from the record as it is when the section is shown: a field the user is
    // editing is never refilled under them.
    refill();

    connect(&_auth, &AuthProvider::changed, this, &SettingsProfileSection::render);
    render();
    // Focus given to the section as a whole lands in the name field.
    setFocusProxy(_name->editor());
}

// Takes the first letter of at most the first two space-separated parts, so "jane m doe" gives
// "JM". An empty name gives "U".
QString SettingsProfileSection::initials(const QString& name) {
    if (name.isEmpty())
        return QStringLiteral("U");
    const QStringList parts = name.trimmed().split(QLatin1Char(' '));
    QString result;
    for (int i = 0; i < parts.size() && i < 2; ++i) {
        // Two spaces in a row, or a name made only of spaces, leave an empty part. It adds no
        // letter, and at(0) must not be called on it.
        if (!parts.at(i).isEmpty())
            result += parts.at(i).at(0);
    }
    return result.toUpper();
}

// Labels whose text depends on the account are made empty here and kept in members; render() fills
// them.
QWidget* SettingsProfileSection::buildPreview() {
    auto* card = new SettingsCard(this);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    _avatar = new Avatar(64, card);
    top->addWidget(_avatar, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    _previewName = SettingsCard::label(QString(), 18, 700, card);
    _previewName->setObjectName(QStringLiteral("profile_preview_name"));
    nameRow->addWidget(_previewName);
    _previewRole = SettingsCard::label(QString(), 11, 700, card);
    _previewRole->setStyleSheet(
        QStringLiteral("color: %1; background: rgba(124, 58, 237, 0.14); border-radius: 8px; "
                       "padding: 2px 8px;")
            .arg(kViolet.name()));
    nameRow->addWidget(_previewRole);
    nameRow->addStretch();
    texts->addLayout(nameRow);
    _previewEmail = SettingsCard::mutedLabel(QString(), card);
    texts->addWidget(_previewEmail);
    auto* active = new QHBoxLayout;
    active->setSpacing(6);
    active->addWidget(AppIcons::label(QStringLiteral("circle"), 10, kGreen, card));
    active->addWidget(
        SettingsCard::label(QStringLiteral("Active Account • Cloud Synchronized"), 12, 500, card));
    active->addStretch();
    texts->addLayout(active);
    top->addLayout(texts, 1);
    card->body()->addLayout(top);
    card->body()->addWidget(SettingsCard::divider(card));

    auto* tiles = new WrapRow(20, 12, card);
    tiles->addWidget(
        infoTile(QStringLiteral("store"), QStringLiteral("Business Name"), _previewBusiness, tiles));
    tiles->addWidget(infoTile(QStringLiteral("phone"), QStringLiteral("Phone Number"), _previewPhone, tiles));
    // The tile itself is kept as well as its value label, because render() hides icon, caption and
    // value together when there is no business ID. The other two tiles stay visible.
    _businessIdTile =
        infoTile(QStringLiteral("badge"), QStringLiteral("Business ID"), _previewBusinessId, tiles);
    tiles->addWidget(_businessIdTile);
    card->body()->addWidget(tiles);
    return card;
}

QWidget* SettingsProfileSection::buildPersonalForm() {
    auto* card = new SettingsCard(
        QStringLiteral("badge"), kViolet, QStringLiteral("Personal Details"),
        QStringLiteral("Updates are sent directly to the live server (no offline sync queue)."), this);
    _name = new FormTextField(QStringLiteral("Full Name *"), QStringLiteral("person"),
                              FormTextField::Kind::line, card);
    _name->setPlaceholder(QStringLiteral("Enter your personal full name"));
    card->body()->addWidget(_name);
    _phone = new FormTextField(QStringLiteral("Personal Phone Number"), QStringLiteral("phone"),
                               FormTextField::Kind::line, card);
    _phone->setPlaceholder(QStringLiteral("e.g. +91 9876543210"));
    // The hint only steers on-screen keyboards and does not filter what a physical one types, so
    // savePersonal() still checks the number.
    _phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    card->body()->addWidget(_phone);
    _email = new FormTextField(QStringLiteral("Email Address (Login Identifier)"), QStringLiteral("email"),
                               FormTextField::Kind::line, card);
    // The address is for display only: savePersonal() sends just the name and the phone.
    _email->setLocked(true, QStringLiteral("Login email is permanent and managed by system administrator."));
    _email->setHelperText(
        QStringLiteral("Email serves as your primary login credential and is read-only here."));
    card->body()->addWidget(_email);
    _savePersonal =
        rightButton(QStringLiteral("Save Personal Details"), QStringLiteral("check"), card, card->body());
    // The returned task is dropped on purpose of the slot's signature: a QCoro task starts at once
    // and runs on without its handle. It can therefore outlast this widget, which is why the
    // coroutine guards itself.
    connect(_savePersonal, &QPushButton::clicked, this, [this] { savePersonal(); });
    // Enter walks to the button, which sends the details when pressed; Ctrl+Enter sends them at once.
    (new EnterWalk(card, card, _savePersonal, [this] { savePersonal(); }))->watchFields();
    return card;
}

QWidget* SettingsProfileSection::buildPasswordForm() {
    auto* card =
        new SettingsCard(QStringLiteral("lock"), kViolet, QStringLiteral("Change Password"),
                         QStringLiteral("Verified securely via live server authentication API."), this);
    // Each row holds the address of a member pointer, so the loop can both create the field and
    // store it in _current, _new or _confirm. The order of the rows is the order on screen.
    const struct {
        FormTextField** field;
        const char* label;
        const char* hint;
    } fields[] = {{&_current, "Current Password *", "Enter your existing password"},
                  {&_new, "New Password *", "At least 6 characters"},
                  {&_confirm, "Confirm New Password *", "Re-enter your new password"}};
    for (const auto& f : fields) {
        *f.field = new FormTextField(QString::fromLatin1(f.label), QStringLiteral("lock"),
                                     FormTextField::Kind::password, card);
        (*f.field)->setPlaceholder(QString::fromLatin1(f.hint));
        card->body()->addWidget(*f.field);
    }
    _savePassword = rightButton(QStringLiteral("Update Password"), QStringLiteral("key"), card, card->body());
    connect(_savePassword, &QPushButton::clicked, this, [this] { savePassword(); });
    (new EnterWalk(card, card, _savePassword, [this] { savePassword(); }))->watchFields();
    return card;
}

// Does nothing while either request runs, so the fields being sent are not changed under it.
// Otherwise it also empties the three password fields and clears old error texts.
void SettingsProfileSection::refill() {
    if (_personalBusy || _passwordBusy)
        return;
    const QString name = _auth.userName();
    // A name of exactly "User" becomes an empty field, so the required check asks for a real one.
    // The preview still shows the word.
    _name->setText(name == QLatin1String("User") ? QString() : name);
    _phone->setText(_auth.userPhone());
    _email->setText(_auth.userEmail());
    for (FormTextField* field : {_current, _new, _confirm})
        field->setText(QString());
    for (FormTextField* field : {_name, _phone, _email, _current, _new, _confirm})
        field->setError(QString());
}

// Writes only to the preview card, so it can run on any change of the record without disturbing
// what is being typed.
void SettingsProfileSection::render() {
    const QString name = _auth.userName();
    _avatar->setLook({Avatar::Shape::roundedSquare, QString(), initials(name), kViolet, Qt::white});
    _previewName->setText(name);
    _previewRole->setText(_auth.userRole().toUpper());
    _previewEmail->setText(_auth.userEmail());
    _previewBusiness->setText(_auth.businessName());
    const QString phone = _auth.userPhone();
    _previewPhone->setText(phone.isEmpty() ? QStringLiteral("Not provided") : phone);
    const QString businessId = _auth.businessId();
    _previewBusinessId->setText(businessId);
    _businessIdTile->setVisible(!businessId.isEmpty());
}

// The flag and the button change together, and both are needed: disabling the button stops a
// click, while the flag stops Ctrl+Enter, which calls savePersonal() directly.
void SettingsProfileSection::setPersonalBusy(bool busy) {
    _personalBusy = busy;
    showBusy(_savePersonal, busy, QStringLiteral("Save Personal Details"), QStringLiteral("Saving..."),
             QStringLiteral("check"));
}

// Has a flag of its own, so a password change and a save of the personal details can run at the
// same time.
void SettingsProfileSection::setPasswordBusy(bool busy) {
    _passwordBusy = busy;
    showBusy(_savePassword, busy, QStringLiteral("Update Password"), QStringLiteral("Updating..."),
             QStringLiteral("key"));
}

// Both fields are checked before anything is sent, so a missing name and a refused phone are
// reported together.
QCoro::Task<> SettingsProfileSection::savePersonal() {
    if (_personalBusy)
        co_return;
    _name->setError(QString());
    // The phone is judged as the registration judges it.
    const bool named = _name->require(QStringLiteral("Full name is required"));
    // Holds the reason when the number is refused and nothing when it is accepted; in the second
    // case the empty fallback clears an earlier error.
    const std::optional<QString> phoneRefusal = PhoneNumber::refusal(_phone->text());
    _phone->setError(phoneRefusal.value_or(QString()));
    // Focus goes to the first field in need of correction: the name if it is missing, otherwise
    // the phone.
    if (!named || phoneRefusal) {
        (named ? _phone : _name)->editor()->setFocus(Qt::OtherFocusReason);
        co_return;
    }
    // Must be taken before the wait, while the section surely exists; it turns null by itself if
    // the section is destroyed.
    QPointer<SettingsProfileSection> self(this);
    setPersonalBusy(true);
    // An emptied phone is sent empty, so the account's phone can be cleared.
    const QString name = _name->text().trimmed();
    // Name and phone are copies in the coroutine's frame, so they last through the wait whatever
    // happens to the fields.
    const QString phone = _phone->text().trimmed();
    try {
        auto update = _auth.updateProfile(name, phone);
        const AuthResult result = co_await std::move(update);
        // Returning here also skips setPersonalBusy(false) at the end, which would reach into a
        // destroyed button.
        if (!self)
            co_return;
        // The provider's own message is preferred in both outcomes; the fixed texts serve only
        // when it sends none.
        if (result.success)
            SnackBar::show(this, result.message.value_or(QStringLiteral("Profile updated successfully.")),
                           SnackBar::Kind::success);
        else
            SnackBar::show(this,
                           result.message.value_or(QStringLiteral("Failed to update personal details.")),
                           SnackBar::Kind::failure);
    } catch (const std::exception& e) {
        // The exception may come out of the wait, so the section can be gone here just as on the
        // normal path.
        if (!self)
            co_return;
        SnackBar::show(this, QStringLiteral("Error updating profile: ") + QString::fromUtf8(e.what()),
                       SnackBar::Kind::failure);
    }
    // Success, a refusal and a caught exception all arrive here, and the button becomes usable
    // again.
    setPersonalBusy(false);
}

QCoro::Task<> SettingsProfileSection::savePassword() {
    if (_passwordBusy)
        co_return;
    // Passwords are taken exactly as typed, without the trimming the name and phone get, so spaces
    // at the ends count.
    const QString current = _current->text();
    const QString next = _new->text();
    const QString confirmation = _confirm->text();
    // In the checks that follow, the call to check() stands before "&& valid", so it runs even
    // after an earlier failure and each field gets its own verdict. With an empty current password
    // and "abc" entered twice, the first two fields are marked, the third passes and valid ends
    // false.
    bool valid = _current->check(!current.isEmpty(), QStringLiteral("Please enter your current password"));
    // An empty field is treated apart from a short one, so it asks for a password instead of
    // complaining about its length.
    if (next.isEmpty())
        valid = _new->check(false, QStringLiteral("Please enter a new password")) && valid;
    else
        valid =
            _new->check(next.size() >= 6, QStringLiteral("Password must be at least 6 characters")) && valid;
    if (confirmation.isEmpty())
        valid = _confirm->check(false, QStringLiteral("Please confirm your new password")) && valid;
    else
        valid =
            _confirm->check(confirmation == next, QStringLiteral("Password confirmation does not match")) &&
            valid;
    if (!valid)
        co_return;
    // Same guard as in savePersonal(): set before the wait, tested after it on both the normal and
    // the exception path.
    QPointer<SettingsProfileSection> self(this);
    setPasswordBusy(true);
    try {
        auto update = _auth.updatePassword(current, next, confirmation);
        const AuthResult result = co_await std::move(update);
        if (!self)
            co_return;
        // The fields are emptied only on success. After a refusal they keep what was typed, so one
        // entry can be corrected without repeating the others.
        if (result.success) {
            _current->setText(QString());
            _new->setText(QString());
            _confirm->setText(QString());
            SnackBar::show(this, result.message.value_or(QStringLiteral("Password updated successfully.")),
                           SnackBar::Kind::success);
        } else {
            SnackBar::show(this, result.message.value_or(QStringLiteral("Failed to update password.")),
                           SnackBar::Kind::failure);
        }
    } catch (const std::exception& e) {
        if (!self)
            co_return;
        SnackBar::show(this, QStringLiteral("Error updating password: ") + QString::fromUtf8(e.what()),
                       SnackBar::Kind::failure);
    }
    // Reached only while the section still exists, since both checks above return early otherwise.
    setPasswordBusy(false);
}
