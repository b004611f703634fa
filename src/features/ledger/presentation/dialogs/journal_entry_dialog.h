#pragma once

#include "core/widgets/responsive_dialog.h"
#include "features/ledger/data/journal_voucher.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class BusyButton;
class DateField;
class FormDropdownField;
class FormTextField;
class NumberField;
class QDate;
class QLabel;
class QPushButton;

// A manual journal voucher: a reference (a voucher number is offered), the date, the account debited
// and the account credited, a narration and one amount, which the ledger posts as two lines so the
// books stay balanced. Checked on submit: a reference, a narration, an amount above 0 and two
// different accounts. Enter moves to the next field and submits from the amount. The dialog closes
// when the post succeeds; otherwise it stays open with everything as typed and the reason shown
// inside. A click outside never closes it.
class JournalEntryDialog : public ResponsiveDialog {
    Q_OBJECT
public:
    // Nothing when the voucher was posted, else the reason it was not.
    using Submit = std::function<std::optional<QString>(const JournalVoucher&)>;

    static const QStringList& accounts();

    JournalEntryDialog(const QString& suggestedReference, const QDate& today, const QString& currencySymbol,
                       QWidget* parent = nullptr);

    void setSubmit(Submit submit) { _submit = std::move(submit); }

    FormTextField* referenceField() const { return _reference; }
    DateField* dateField() const { return _date; }
    FormDropdownField* debitAccountField() const { return _debitAccount; }
    FormDropdownField* creditAccountField() const { return _creditAccount; }
    FormTextField* descriptionField() const { return _description; }
    NumberField* amountField() const { return _amount; }
    FormTextField* amountBox() const { return _amountBox; }
    BusyButton* postButton() const { return _post; }
    QPushButton* cancelButton() const { return _cancel; }
    // The refusal of the last post; hidden while there is none.
    QLabel* refusalLabel() const { return _refusal; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Parts {
        QWidget* content;
        QPushButton* cancel;
        BusyButton* post;
    };
    static Parts makeParts();
    JournalEntryDialog(Parts parts, const QString& suggestedReference, const QDate& today,
                       const QString& currencySymbol, QWidget* parent);
    // The checks of the form; true when every field passed.
    bool validate();
    void submit();

    Submit _submit;
    FormTextField* _reference;
    DateField* _date;
    FormDropdownField* _debitAccount;
    FormDropdownField* _creditAccount;
    FormTextField* _description;
    NumberField* _amount;
    FormTextField* _amountBox;
    QLabel* _refusal;
    QPushButton* _cancel;
    BusyButton* _post;
};
