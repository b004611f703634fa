#pragma once

#include "core/widgets/responsive_dialog.h"
#include "features/dues/presentation/models/dues_table_model.h"

#include <QString>

#include <functional>
#include <optional>

class BusyButton;
class FormDropdownField;
class FormTextField;
class NumberField;
class QLabel;
class QPushButton;

// Records a payment against one open due: collects from a customer or pays a supplier. Shows the due
// as it was when opened, takes an amount up to the due (0.01 over is let through; the store settles
// exactly the due), a payment mode and an optional remark. Confirming hands them to the submit action;
// the dialog closes when it succeeds and otherwise stays open with everything as typed and the
// reason shown inside it. A click outside never closes it.
class SettleDueDialog : public ResponsiveDialog {
    Q_OBJECT
public:
    struct Settlement {
        double amount = 0;
        // "cash", "upi", "card" or "bank".
        QString paymentMethod;
        // The trimmed remark; nothing when blank.
        std::optional<QString> note;
    };
    // Nothing when the settlement was recorded, else the reason it was not.
    using Submit = std::function<std::optional<QString>(const Settlement&)>;

    SettleDueDialog(bool customer, const DueRow& due, const QString& currencySymbol,
                    QWidget* parent = nullptr);

    void setSubmit(Submit submit) { _submit = std::move(submit); }

    // The message the amount check shows under the field; empty when `text` may be settled against
    // `due`.
    static QString amountError(const QString& text, double due);

    NumberField* amountField() const { return _amount; }
    FormTextField* amountBox() const { return _amountBox; }
    QPushButton* fullDueButton() const { return _fullDue; }
    FormDropdownField* modeField() const { return _mode; }
    FormTextField* remarksField() const { return _remarks; }
    BusyButton* confirmButton() const { return _confirm; }
    QPushButton* cancelButton() const { return _cancel; }
    // The refusal of the last confirm; hidden while there is none.
    QLabel* refusalLabel() const { return _refusal; }

private:
    struct Parts {
        QWidget* content;
        QPushButton* cancel;
        BusyButton* confirm;
    };
    static Parts makeParts(bool customer);
    static QString confirmText(bool customer);
    SettleDueDialog(Parts parts, bool customer, const DueRow& due, const QString& currencySymbol,
                    QWidget* parent);
    void confirm();

    bool _customer;
    DueRow _due;
    Submit _submit;
    NumberField* _amount;
    FormTextField* _amountBox;
    QPushButton* _fullDue;
    FormDropdownField* _mode;
    FormTextField* _remarks;
    QLabel* _refusal;
    BusyButton* _confirm;
    QPushButton* _cancel;
};
