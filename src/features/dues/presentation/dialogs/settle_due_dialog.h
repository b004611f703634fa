#pragma once

#include "core/widgets/form_dialog.h"
#include "features/dues/presentation/models/dues_table_model.h"

#include <QString>

#include <functional>
#include <optional>

class FormDropdownField;
class FormTextField;
class NumberField;
class QPushButton;

// Records a payment against one open due: collects from a customer or pays a supplier. Shows the due
// as it was when opened, takes an amount up to the due (0.01 over is let through; the store settles
// exactly the due), a payment mode and an optional remark. Confirming hands them to the settle action;
// the dialog closes when it succeeds and otherwise stays open with everything as typed and the
// reason shown inside it (FormDialog).
class SettleDueDialog : public FormDialog {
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
    using Settle = std::function<std::optional<QString>(const Settlement&)>;

    SettleDueDialog(bool customer, const DueRow& due, const QString& currencySymbol,
                    QWidget* parent = nullptr);

    void setSettle(Settle settle) { _settle = std::move(settle); }

    // The message the amount check shows under the field; empty when `text` may be settled against
    // `due`.
    static QString amountError(const QString& text, double due);

    NumberField* amountField() const { return _amount; }
    FormTextField* amountBox() const { return _amountBox; }
    QPushButton* fullDueButton() const { return _fullDue; }
    FormDropdownField* modeField() const { return _mode; }
    FormTextField* remarksField() const { return _remarks; }

private:
    struct Parts {
        QWidget* form;
        NumberField* amount;
        FormTextField* amountBox;
        QPushButton* fullDue;
        FormDropdownField* mode;
        FormTextField* remarks;
    };
    static Parts makeParts(bool customer, const DueRow& due, const QString& currencySymbol);
    SettleDueDialog(const Parts& parts, bool customer, const DueRow& due, QWidget* parent);
    std::optional<QString> settle() const;

    DueRow _due;
    Settle _settle;
    NumberField* _amount;
    FormTextField* _amountBox;
    QPushButton* _fullDue;
    FormDropdownField* _mode;
    FormTextField* _remarks;
};
