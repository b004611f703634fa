#pragma once

#include "core/widgets/responsive_dialog.h"
#include "features/supplier/presentation/models/party_row.h"

#include <functional>
#include <memory>
#include <optional>

class BusyButton;
class FormDropdownField;
class FormTextField;
class QLineEdit;
class QPushButton;
struct PartyFields;
struct PartyKind;

// The add and edit form of a supplier or a customer. The GSTIN chooses its state as it is typed;
// the checks run when the user submits, and their messages stand under the fields. The dialog does
// nothing but call `onSubmit` with the typed values and close itself when that answers true; a false
// answer leaves it open with everything typed. A click outside never closes it.
class PartyFormDialog : public ResponsiveDialog {
    Q_OBJECT
public:
    using Submit = std::function<bool(const PartyFields& fields)>;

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
    BusyButton* submitButton() const;
    QPushButton* cancelButton() const;

    // Checks the fields and, when they pass, hands them to `onSubmit`.
    void submit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Form;
    PartyFormDialog(const PartyKind& kind, const std::optional<PartyRow>& party, Submit onSubmit,
                    std::unique_ptr<Form> form, QWidget* parent);
    void onGstinChanged(const QString& text);
    bool checkFields();
    PartyFields values() const;

    const PartyKind& _kind;
    std::unique_ptr<Form> _form;
    Submit _onSubmit;
    bool _busy = false;
};
