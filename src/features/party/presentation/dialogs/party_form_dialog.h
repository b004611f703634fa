#pragma once

#include "core/widgets/form_dialog.h"
#include "features/party/presentation/models/party_row.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class FormDropdownField;
class FormTextField;
class QLineEdit;
struct PartyFields;
struct PartyKind;

// The add and edit form of a supplier or a customer, on the kit's FormDialog. A new party opens in
// the shop's own state; the GSTIN chooses its state as it is typed; the checks run when the user
// saves (a GSTIN that cannot exist, or a state other than the GSTIN's, is refused), and their
// messages stand under the fields. Saving calls `onSubmit` with the typed values: a refusal it answers shows
// inside the form, under the GSTIN or the state when it is about them, and the form stays open with
// everything typed; none closes it.
class PartyFormDialog : public FormDialog {
    Q_OBJECT
public:
    // The store's refusal, or none when the party was written.
    using Submit = std::function<std::optional<QString>(const PartyFields& fields)>;

    PartyFormDialog(const PartyKind& kind, const std::optional<PartyRow>& party, Submit onSubmit,
                    QWidget* parent = nullptr);
    ~PartyFormDialog() override;

    FormTextField* nameField() const;
    FormTextField* contactField() const;
    FormTextField* phoneField() const;
    FormTextField* emailField() const;
    FormTextField* gstinField() const;
    FormTextField* pincodeField() const;
    FormTextField* addressField() const;
    FormDropdownField* registrationField() const;
    FormDropdownField* stateField() const;

private:
    struct Form;
    PartyFormDialog(const PartyKind& kind, const std::optional<PartyRow>& party, Submit onSubmit,
                    std::unique_ptr<Form> form, QWidget* parent);
    void onGstinChanged(const QString& text);
    bool checkFields();
    // Puts the store's refusal of the GSTIN under its field (or the state's) and answers true.
    bool placeRefusal(const QString& refusal);
    PartyFields values() const;

    const PartyKind& _kind;
    std::unique_ptr<Form> _form;
    // The edited party's GSTIN and state as it opened (empty for a new party).
    QString _storedGstin;
    QString _storedStateCode;
    // The GSTIN and state the store refused together (empty when it did not).
    std::pair<QString, QString> _refusedState;
};
