/*
 * Builds the add or edit form, fills it from a party or from defaults, and hands the typed values
 * to the submit callback. The constructor registers three hooks with FormDialog: checkFields()
 * judges the fields, values() packs them for the callback, and placeRefusal() puts the store's
 * answer under the field it concerns. Two remembered pairs of GSTIN and state steer the checks:
 * the pair the form opened with, which is not judged again while untouched, and the pair the store
 * refused, whose message stays until either part changes.
 */
#include "features/party/presentation/dialogs/party_form_dialog.h"

#include "core/enums/indian_state.h"
#include "core/services/gst_validation_service.h"
#include "core/theme/app_theme.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/responsive_row_column.h"
#include "features/gst/data/gst_registration_repository.h"
#include "features/party/data/party_fields.h"
#include "features/party/presentation/models/party_kind.h"

#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <exception>

namespace {
// Used when no shop state can be found, and handed over with the state choices until the
// constructor sets the state the form opens in.
const QString defaultStateCode = QStringLiteral("10");

// Plain text keeps QLabel from reading a heading as markup. The label has no parent until a layout
// takes it.
QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppTheme::current().textStyle(AppTheme::TextRole::titleSmall).font());
    return label;
}

// The hints only steer an on-screen keyboard and do not limit what can be typed, so checkFields()
// still has to judge the text.
FormTextField* textField(const QString& label, const QString& icon, const QString& hint,
                         Qt::InputMethodHints hints = Qt::ImhNone) {
    auto* field = new FormTextField(label, icon);
    field->setPlaceholder(hint);
    field->lineEdit()->setInputMethodHints(hints);
    return field;
}

// The shop's own state, from the registration it bills under; Bihar's while the file has none.
QString shopStateCode() {
    // A registration that cannot be read must not keep the form from opening: the failure is
    // logged and the default state is used. An unknown state code ends at the same default.
    try {
        if (const auto registration = GstRegistrationRepository::active()) {
            if (const auto state = IndianState::fromCode(registration->stateCode))
                return state->code();
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "PartyFormDialog: the GST registration could not be read:" << e.what();
    }
    return defaultStateCode;
}

// The state code a party opens with: its own, read as a state, else the shop's.
QString openingStateCode(const std::optional<PartyRow>& party) {
    // The code is returned as IndianState writes it, the same form the dropdown's values have, so
    // the choice can be found there.
    if (party) {
        if (const auto state = IndianState::fromCode(party->stateCode))
            return state->code();
    }
    return shopStateCode();
}
} // namespace

// The widgets of the form, built apart from the dialog because FormDialog needs the finished
// content in its constructor. The pointers do not own the fields; those belong to the widget tree
// under `content`.
struct PartyFormDialog::Form {
    QWidget* content = new QWidget;
    FormTextField* name = nullptr;
    // Stays null for a kind without a contact person, so it must be tested before use.
    FormTextField* contact = nullptr;
    FormTextField* phone = nullptr;
    FormTextField* email = nullptr;
    FormTextField* gstin = nullptr;
    FormTextField* pincode = nullptr;
    FormTextField* address = nullptr;
    FormDropdownField* registration = nullptr;
    FormDropdownField* state = nullptr;

    explicit Form(const PartyKind& kind) {
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        layout->addWidget(heading(kind.firstHeading));

        name = textField(kind.nameLabel, QStringLiteral("business"), kind.nameHint);
        layout->addWidget(name);
        phone = textField(kind.phoneLabel, QStringLiteral("phone"), QStringLiteral("e.g. 9876543210"),
                          Qt::ImhDialableCharactersOnly);
        email = textField(QStringLiteral("Email Address"), QStringLiteral("email"),
                          QStringLiteral("e.g. name@shop.in"), Qt::ImhEmailCharactersOnly);
        // With a contact person the phone shares that row and the email stands alone; without one,
        // phone and email share a row.
        if (kind.hasContactPerson) {
            contact = textField(QStringLiteral("Contact Person"), QStringLiteral("person"),
                                QStringLiteral("e.g. Ramesh Gupta"));
            layout->addWidget(new ResponsiveRowColumn({contact, phone}, {1, 1}));
            layout->addWidget(email);
        } else {
            layout->addWidget(new ResponsiveRowColumn({phone, email}, {1, 1}));
        }

        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        layout->addWidget(divider);
        layout->addWidget(heading(QStringLiteral("GST & Location Information")));

        registration = new FormDropdownField(QStringLiteral("Registration Type"));
        QList<FormDropdownField::Choice> types;
        // Label and value are the same text, so the current value can go straight to
        // GstRegistrationType::fromString.
        for (const GstRegistrationType type : GstRegistrationType::values())
            types.append({type.value(), type.value()});
        registration->setChoices(types);
        gstin =
            textField(kind.gstinLabel, QStringLiteral("receipt_long"), QStringLiteral("e.g. 10ABCDE1234F1ZF"),
                      Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
        layout->addWidget(new ResponsiveRowColumn({registration, gstin}, {1, 1}));

        state = new FormDropdownField(kind.stateLabel);
        QList<FormDropdownField::Choice> states;
        // Shown as "10 - Bihar" while the value is the bare "10", which is what gets compared with
        // the first two characters of a GSTIN and sent to the store.
        for (const IndianState s : IndianState::values())
            states.append({s.code() + QStringLiteral(" - ") + s.stateName(), s.code()});
        state->setChoices(states, defaultStateCode);
        pincode = textField(QStringLiteral("Pincode (6 Digits)"), QStringLiteral("pin_drop"),
                            QStringLiteral("e.g. 800001"), Qt::ImhDigitsOnly);
        layout->addWidget(new ResponsiveRowColumn({state, pincode}, {3, 2}));

        address = textField(kind.addressLabel, QStringLiteral("location_on"), kind.addressHint);
        layout->addWidget(address);
    }
};

// Makes the Form first and passes it on, since the base class is constructed before any member and
// already needs its content.
PartyFormDialog::PartyFormDialog(const PartyKind& kind, const std::optional<PartyRow>& party, Submit onSubmit,
                                 QWidget* parent)
    : PartyFormDialog(kind, party, std::move(onSubmit), std::make_unique<Form>(kind), parent) {}

// Reading form->content in the base call works because the move into _form comes later, when the
// members are initialised. The kind is kept by reference and must outlive the dialog.
PartyFormDialog::PartyFormDialog(const PartyKind& kind, const std::optional<PartyRow>& party, Submit onSubmit,
                                 std::unique_ptr<Form> form, QWidget* parent)
    : FormDialog(party ? kind.editTitle : kind.addTitle, form->content,
                 party ? kind.updateButton : kind.createButton, kind.dialogWidth, parent),
      _kind(kind), _form(std::move(form)) {
    setObjectName(QStringLiteral("party_form_dialog"));
    Form& f = *_form;
    if (party) {
        // Normalised the same way as in checkFields(), so a difference in case or outer spaces
        // does not count as a change.
        _storedGstin = party->gstin.trimmed().toUpper();
        // This is the state the form opened in, not always the stored one: for a party without a
        // state it is the shop's. Left untouched, that pair passes the form's own check, and it is
        // the store that may refuse it.
        _storedStateCode = openingStateCode(party);
        f.name->setText(party->name);
        if (f.contact)
            f.contact->setText(party->contactPerson);
        f.phone->setText(party->phone);
        f.email->setText(party->email);
        f.gstin->setText(party->gstin);
        f.pincode->setText(party->pincode);
        f.address->setText(party->address);
    }
    f.registration->setCurrentValue(party ? party->registrationType.value()
                                          : kind.newRegistrationType.value());
    f.state->setCurrentValue(openingStateCode(party));

    // textEdited fires for the user's typing but not for setText, so filling in a stored GSTIN
    // above or from code does not move the state or the registration type.
    connect(f.gstin->lineEdit(), &QLineEdit::textEdited, this, &PartyFormDialog::onGstinChanged);
    setCheck([this] { return checkFields(); });
    // The values are read when the user saves, not when the hook is set.
    setSubmit([this, onSubmit = std::move(onSubmit)] { return onSubmit(values()); });
    setRefusalPlace([this](const QString& refusal) { return placeRefusal(refusal); });
    setFocusProxy(f.name->lineEdit());
}

// Defined here, where Form is complete, because the unique_ptr needs the full type to delete it.
PartyFormDialog::~PartyFormDialog() = default;

FormTextField* PartyFormDialog::nameField() const {
    return _form->name;
}
// Null when the kind has no contact person.
FormTextField* PartyFormDialog::contactField() const {
    return _form->contact;
}
FormTextField* PartyFormDialog::phoneField() const {
    return _form->phone;
}
FormTextField* PartyFormDialog::emailField() const {
    return _form->email;
}
FormTextField* PartyFormDialog::gstinField() const {
    return _form->gstin;
}
FormTextField* PartyFormDialog::pincodeField() const {
    return _form->pincode;
}
FormTextField* PartyFormDialog::addressField() const {
    return _form->address;
}
FormDropdownField* PartyFormDialog::registrationField() const {
    return _form->registration;
}
FormDropdownField* PartyFormDialog::stateField() const {
    return _form->state;
}

// Follows the typing: the first two characters of a GSTIN are its state code, so "27" already
// selects that state. Where the kind asks for it, the registration type moves as well, but only
// from unregistered to regular, so another type the user picked is kept.
void PartyFormDialog::onGstinChanged(const QString& text) {
    const QString gstin = text.trimmed().toUpper();
    if (gstin.size() < 2)
        return;
    const auto state = IndianState::fromCode(gstin.left(2));
    if (!state)
        return;
    // Worked out before the dropdown is set, since afterwards the two would be equal. For an
    // unregistered customer in state "10", typing "27" changes the state and registers at once,
    // while typing "10" changes nothing until the whole GSTIN is valid.
    const bool stateChanged = state->code() != _form->state->currentValue().toString();
    if (stateChanged)
        _form->state->setCurrentValue(state->code());
    // A customer with a GSTIN is registered: a whole valid GSTIN registers it whatever state is chosen,
    // and so does a GSTIN that chooses another state.
    if (_kind.gstinRegisters && (stateChanged || GstValidationService::isValidGstin(gstin)) &&
        _form->registration->currentValue().toString() ==
            GstRegistrationType(GstRegistrationType::unregistered).value())
        _form->registration->setCurrentValue(GstRegistrationType(GstRegistrationType::regular).value());
}

// Runs the checks of all fields rather than stopping at the first failure, so the user sees each
// field's message after one attempt to save.
bool PartyFormDialog::checkFields() {
    Form& f = *_form;
    bool ok = f.name->require(_kind.nameRequired);
    // The check stands left of && here and below: the other way round, an earlier failure would
    // skip it and its message would not show.
    ok = f.phone->require(QStringLiteral("Phone is required")) && ok;
    // Normalised as values() sends it, so the text judged is the text stored.
    const QString gstin = f.gstin->text().trimmed().toUpper();
    const QString stateCode = f.state->currentValue().toString();
    const bool registered = GstRegistrationType::fromString(f.registration->currentValue().toString()) !=
                            GstRegistrationType::unregistered;
    // The store's refusal of this state for this GSTIN stays until either is changed.
    if (_refusedState != std::pair(gstin, stateCode)) {
        // With nothing refused the remembered pair is empty and differs from the fields once a
        // state is chosen, so this also removes a mismatch message left by an earlier check.
        _refusedState = {};
        f.state->setError(QString());
    }
    if (gstin.isEmpty()) {
        // A blank GSTIN passes only while the party is unregistered.
        ok = f.gstin->check(!registered, QStringLiteral("GSTIN is required for a registered party")) && ok;
    } else if (!GstValidationService::hasGstinForm(gstin)) {
        ok = f.gstin->check(false, QStringLiteral("Invalid 15-char GSTIN")) && ok;
    } else if (gstin != _storedGstin || stateCode != _storedStateCode) {
        // A stored GSTIN left as it was, with its state, is not judged again: the party stays editable.
        const bool checks = GstValidationService::isValidGstin(gstin);
        ok = f.gstin->check(checks, GstValidationService::wrongCheckText) && ok;
        // The state is compared only once the GSTIN itself holds. A valid one starting with "10"
        // beside state "27" puts the message under the state, not under the GSTIN.
        if (checks && gstin.left(2) != stateCode) {
            f.state->setError(GstValidationService::stateMismatchText(gstin.left(2)));
            ok = false;
        }
    }
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    const QString pincode = f.pincode->text().trimmed();
    // The pincode may be left blank. "800001" passes, while "80001" and "80000A" fail.
    ok = f.pincode->check(pincode.isEmpty() || sixDigits.match(pincode).hasMatch(),
                          QStringLiteral("6-digit pincode")) &&
         ok;
    return ok;
}

// Finds the field by looking for GstValidationService's own texts inside the refusal. Those texts
// therefore link store and form: a refusal worded differently is not placed under a field.
bool PartyFormDialog::placeRefusal(const QString& refusal) {
    // The store refuses only a GSTIN: one that cannot exist, or one of another state than the party's
    // (a stored party without a state, which the form opens in the shop's).
    Form& f = *_form;
    if (refusal.contains(GstValidationService::invalidFormText) ||
        refusal.contains(GstValidationService::wrongCheckText)) {
        f.gstin->setError(refusal);
        return true;
    }
    const QString gstin = f.gstin->text().trimmed().toUpper();
    // The mismatch text names the state of the GSTIN, so it has to be rebuilt from the same two
    // characters before it can be found.
    if (!gstin.isEmpty() && refusal.contains(GstValidationService::stateMismatchText(gstin.left(2)))) {
        // Remembered so that the next checkFields() leaves this message standing until the GSTIN
        // or the state differs.
        _refusedState = {gstin, f.state->currentValue().toString()};
        f.state->setError(refusal);
        return true;
    }
    // Tells the base dialog that the refusal belongs to no field here.
    return false;
}

// Packs the fields for the store, trimmed. The contact person stays none for a kind without that
// field.
PartyFields PartyFormDialog::values() const {
    const Form& f = *_form;
    PartyFields fields;
    fields.name = f.name->text().trimmed();
    fields.phone = f.phone->text().trimmed();
    // A blank field is sent as an empty text, which the store keeps as nothing: on an edit it clears
    // the stored value instead of keeping it.
    if (f.contact)
        fields.contactPerson = f.contact->text().trimmed();
    fields.email = f.email->text().trimmed();
    fields.address = f.address->text().trimmed();
    fields.gstin = f.gstin->text().trimmed().toUpper();
    fields.registrationType = GstRegistrationType::fromString(f.registration->currentValue().toString());
    const QString code = f.state->currentValue().toString();
    fields.stateCode = code;
    // The name goes along with the code, so an edit that changes the state replaces both.
    if (const auto state = IndianState::fromCode(code))
        fields.stateName = state->stateName();
    fields.pincode = f.pincode->text().trimmed();
    return fields;
}
