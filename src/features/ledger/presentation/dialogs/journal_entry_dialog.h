#pragma once

#include "core/widgets/form_dialog.h"
#include "features/ledger/data/journal_voucher.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DateField;
class FormDropdownField;
class FormTextField;
class NumberField;
class QDate;

// A manual journal voucher: a reference (a voucher number is offered), the date, the account debited
// and the account credited, a narration and one amount, which the ledger posts as two lines so the
// books stay balanced. Checked on submit: a reference, a narration, an amount above 0 and two
// different accounts. Enter moves to the next field and posts from the amount. The dialog closes
// when the post succeeds; otherwise it stays open with everything as typed and the reason shown
// inside (FormDialog).
class JournalEntryDialog : public FormDialog {
    Q_OBJECT
public:
    // Nothing when the voucher was posted, else the reason it was not.
    using Post = std::function<std::optional<QString>(const JournalVoucher&)>;

    static const QStringList& accounts();

    JournalEntryDialog(const QString& suggestedReference, const QDate& today, const QString& currencySymbol,
                       QWidget* parent = nullptr);

    void setPost(Post post) { _postVoucher = std::move(post); }

    FormTextField* referenceField() const { return _reference; }
    DateField* dateField() const { return _date; }
    FormDropdownField* debitAccountField() const { return _debitAccount; }
    FormDropdownField* creditAccountField() const { return _creditAccount; }
    FormTextField* descriptionField() const { return _description; }
    NumberField* amountField() const { return _amount; }
    FormTextField* amountBox() const { return _amountBox; }

private:
    struct Parts {
        QWidget* form;
        FormTextField* reference;
        DateField* date;
        FormDropdownField* debitAccount;
        FormDropdownField* creditAccount;
        FormTextField* description;
        NumberField* amount;
        FormTextField* amountBox;
    };
    static Parts makeParts(const QString& suggestedReference, const QDate& today,
                           const QString& currencySymbol);
    JournalEntryDialog(const Parts& parts, QWidget* parent);
    // The checks of the form; true when every field passed.
    bool validate();
    std::optional<QString> post() const;

    Post _postVoucher;
    FormTextField* _reference;
    DateField* _date;
    FormDropdownField* _debitAccount;
    FormDropdownField* _creditAccount;
    FormTextField* _description;
    NumberField* _amount;
    FormTextField* _amountBox;
};
