/*
 * Builds the registration form, checks its fields and hands the request to the AuthProvider. A
 * press of the submit button first validates each checked field; only a form without errors
 * becomes a request, which is then awaited. The provider's change signal drives the error box and
 * the busy button, while field messages are set by the page alone. The first refused press sets a
 * flag that turns on rechecking while the user types. The page only emits signals when it is done
 * or left, so closing it is up to the receiver.
 */
#include "features/auth/presentation/pages/register_page.h"

#include "core/services/gst_validation_service.h"
#include "core/theme/app_theme.h"
#include "core/utils/phone_number.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/enter_walk.h"
#include "core/widgets/field_note.h"
#include "core/widgets/form_text_field.h"
#include "features/auth/presentation/pages/auth_page_frame.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/auth/presentation/widgets/auth_error_box.h"
#include "features/auth/presentation/widgets/auth_link_row.h"
#include "features/auth/presentation/widgets/brand_icon_tile.h"
#include "features/auth/presentation/widgets/powered_by_footer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The parent owns the label. The colour is read from the theme once, when the label is built.
QLabel* sectionTitle(const QString& text, const AppTheme& theme, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; letter-spacing: 1px;")
                             .arg(AppTheme::css(theme.color(AppTheme::ColorRole::primaryText))));
    return label;
}
} // namespace

RegisterPage::RegisterPage(AuthProvider& auth, QWidget* parent) : QWidget(parent), _auth(auth) {
    const AppTheme theme = AppTheme::of(this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto* topBar = new QWidget(this);
    auto* topRow = new QHBoxLayout(topBar);
    topRow->setContentsMargins(8, 8, 8, 8);
    auto* back = new QToolButton(topBar);
    back->setObjectName(QStringLiteral("register_back"));
    back->setAutoRaise(true);
    back->setIcon(AppIcons::icon(QStringLiteral("arrow_back"), AppTheme::ColorRole::onSurface));
    back->setToolTip(tr("Back"));
    topRow->addWidget(back);
    // The brand picture once, in the tile under the bar, as on the sign-in page.
    topRow->addStretch();
    page->addWidget(topBar);

    auto* frame = new AuthPageFrame(480, this);
    // The stretch gives the scrolling frame all the height below the bar, so the back arrow stays
    // in sight however far the form is scrolled.
    page->addWidget(frame, 1);
    QVBoxLayout* column = frame->column();

    column->addWidget(new BrandIconTile(64, 48, 10, this), 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Get Started with Daruvuzi DIZ"), this);
    title->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: 700;"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addWidget(new QLabel(QStringLiteral("Set up your store profile and administrator account"), this),
                      0, Qt::AlignHCenter);

    _errorBox = new AuthErrorBox(this);
    column->addWidget(_errorBox);

    auto* card = new QFrame(this);
    card->setProperty("card", true);
    auto* form = new QVBoxLayout(card);
    form->setContentsMargins(24, 24, 24, 24);
    form->setSpacing(12);
    using Kind = FormTextField::Kind;
    _businessName = new FormTextField(QStringLiteral("Business / Store Name *"), QStringLiteral("storefront"),
                                      Kind::line, card);
    _registrationNo = new FormTextField(QStringLiteral("GSTIN / Business Reg No (Optional)"),
                                        QStringLiteral("badge"), Kind::line, card);
    _registrationNo->setHelperText(
        QStringLiteral("A store registered without a GSTIN bills cash memos, not tax invoices."));
    _address = new FormTextField(QStringLiteral("Store Address (Optional)"), QStringLiteral("location_on"),
                                 Kind::multiLine, card);
    _name = new FormTextField(QStringLiteral("Your Full Name *"), QStringLiteral("person"), Kind::line, card);
    _email = new FormTextField(QStringLiteral("Email Address *"), QStringLiteral("email"), Kind::line, card);
    _phone = new FormTextField(QStringLiteral("Phone Number (Optional)"), QStringLiteral("phone"), Kind::line,
                               card);
    _password = new FormTextField(QStringLiteral("Password (min 6 characters) *"), QStringLiteral("lock"),
                                  Kind::password, card);
    _confirm = new FormTextField(QStringLiteral("Confirm Password *"), QStringLiteral("lock_outline"),
                                 Kind::password, card);
    // Unchecked casts: both fields must stay of the line kind. The address is multi-line and must
    // not be treated this way.
    static_cast<QLineEdit*>(_email->editor())->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    static_cast<QLineEdit*>(_phone->editor())->setInputMethodHints(Qt::ImhDialableCharactersOnly);

    form->addWidget(sectionTitle(QStringLiteral("STORE INFORMATION"), theme, card));
    for (FormTextField* field : {_businessName, _registrationNo, _address})
        form->addWidget(field);
    form->addWidget(sectionTitle(QStringLiteral("ADMINISTRATOR ACCOUNT"), theme, card));
    for (FormTextField* field : {_name, _email, _phone, _password, _confirm})
        form->addWidget(field);
    _submit = new BusyButton(QStringLiteral("Create Store & Account"), card);
    _submit->setProgressColor(Qt::white);
    form->addWidget(_submit);
    column->addWidget(card);

    auto* signInRow =
        new AuthLinkRow(QStringLiteral("Already have an account? "), QStringLiteral("Sign In"), this);
    column->addWidget(signInRow);
    column->addWidget(new PoweredByFooter(this));
    column->addStretch();

    // Enter walks the fields, the address among them, and from the last one moves to "Create Store &
    // Account" without pressing it; Ctrl+Enter sends the form from any field.
    frame->setFirstField(_businessName->editor());
    (new EnterWalk(this, card, _submit, [this] { _submit->click(); }))->watchFields();
    // Once the form was refused, each sentence goes as soon as its field is mended.
    const auto mended = [this, card] {
        // Until a press has been refused the user is still filling in the form, and messages about
        // fields not yet reached would only disturb.
        if (_refused)
            FieldNote::recheck(card, [this] { validate(); });
    };
    // The address is left out because validate() has no rule for it. textEdited comes from the
    // user's typing only, so text set by code starts no recheck.
    for (FormTextField* field : {_businessName, _registrationNo, _name, _email, _phone, _password, _confirm})
        connect(field->lineEdit(), &QLineEdit::textEdited, this, mended);
    // The dropped task keeps running after the click handler returns; _handleRegister itself
    // guards against a second press and a deleted page.
    connect(_submit, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto run = _handleRegister(); });
    connect(signInRow, &AuthLinkRow::activated, this, &RegisterPage::closeRequested);
    connect(back, &QToolButton::clicked, this, &RegisterPage::closeRequested);
    connect(&_auth, &AuthProvider::changed, this, &RegisterPage::render);
    // Picks up an error or a running request that the provider held before this page was
    // connected.
    render();
}

// Touches only what the provider knows. Field messages stay as validate() left them, so a change
// in the provider cannot wipe them.
void RegisterPage::render() {
    _errorBox->setMessage(_auth.errorMessage());
    _submit->setBusy(_auth.status() == AuthStatus::authenticating);
}

// Runs in two passes: the first gives each checked field its message or clears it, the second
// finds the first field with one. Stopping at the first error instead would leave stale messages
// on the later fields. It is used by the submit and by the recheck during typing, so it must stay
// free of lasting effects beyond messages and focus.
bool RegisterPage::validate() {
    static const QRegularExpression emailPattern(QStringLiteral(R"(^[\w\.-]+@[\w\.-]+\.\w+$)"));
    _businessName->setError(
        _businessName->text().trimmed().isEmpty() ? QStringLiteral("Business name is required") : QString());
    // A number typed as a GSTIN must be one: the cloud makes the shop's registration only from a valid
    // GSTIN, and a shop without one bills cash memos for good.
    const QString registrationNo = _registrationNo->text();
    // Text not meant as a GSTIN gets no message, so another kind of registration number goes
    // through. For the rest, a refusal becomes the message and no refusal clears it.
    _registrationNo->setError(
        GstValidationService::isMeantAsGstin(registrationNo)
            ? GstValidationService::refusal(registrationNo, std::nullopt).value_or(QString())
            : QString());
    _name->setError(_name->text().trimmed().isEmpty() ? QStringLiteral("Your name is required") : QString());
    // Trimmed here as in the request, so the address checked is the address sent.
    const QString email = _email->text().trimmed();
    if (email.isEmpty())
        _email->setError(QStringLiteral("Email is required"));
    else if (!emailPattern.match(email).hasMatch())
        _email->setError(QStringLiteral("Enter a valid email address"));
    else
        _email->setError(QString());
    // No refusal comes back as an empty optional, which turns into an empty text and clears the
    // message.
    _phone->setError(PhoneNumber::refusal(_phone->text()).value_or(QString()));
    // Not trimmed, here or in the request, so spaces count towards the length: "12345" is refused
    // and "123456" passes.
    const QString password = _password->text();
    if (password.isEmpty())
        _password->setError(QStringLiteral("Password is required"));
    else if (password.size() < 6)
        _password->setError(QStringLiteral("Password must be at least 6 characters"));
    else
        _password->setError(QString());
    // An empty confirmation is asked for first, so it does not read as a mismatch. The comparison
    // is exact, in case and spaces too.
    if (_confirm->text().isEmpty())
        _confirm->setError(QStringLiteral("Please confirm your password"));
    else if (_confirm->text() != password)
        _confirm->setError(QStringLiteral("Passwords do not match"));
    else
        _confirm->setError(QString());
    // The keyboard goes to the first field to mend, never stays on the button.
    for (FormTextField* field :
         {_businessName, _registrationNo, _name, _email, _phone, _password, _confirm}) {
        // The list follows the order of the fields on the form, so the first hit is the topmost
        // one. A new checked field has to be added here as well, or its error would not stop the
        // submit.
        if (!field->error().isEmpty()) {
            field->editor()->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

// Checks, sends and reports one registration. The busy test comes before validate(), so a press
// during a running request changes neither messages nor focus.
QCoro::Task<> RegisterPage::_handleRegister() {
    if (_submit->isBusy())
        co_return;
    if (!validate()) {
        // Stays set for the life of the page: from now on typing in a checked field rechecks the
        // form.
        _refused = true;
        co_return;
    }
    // The values are matched by position, address first and registration number last. They are all
    // texts, so a swapped pair could go unnoticed by the compiler; keep the order in step with
    // RegistrationRequest.
    RegistrationRequest request{_address->text().trimmed(),
                                _businessName->text().trimmed(),
                                _email->text().trimmed(),
                                _name->text().trimmed(),
                                _password->text(),
                                _phone->text().trimmed(),
                                _registrationNo->text().trimmed()};
    // Taken before the await, because the user can leave the page meanwhile; after it, no member
    // may be read until this is tested.
    QPointer<RegisterPage> self(this);
    const bool ok = co_await _auth.registerBusiness(std::move(request));
    if (!self)
        co_return;
    if (ok) {
        emit registered();
    } else if (_errorBox->isVisible()) {
        // The refusal stands at the top of the long form, far from the button pressed: it comes into
        // view and holds the keyboard; Tab goes on to the first field.
        _errorBox->setFocus(Qt::OtherFocusReason);
    }
}
