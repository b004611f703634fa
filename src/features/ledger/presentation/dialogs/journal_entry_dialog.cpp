/*
 * Builds the voucher form, checks it and hands the result to a callback as a JournalVoucher. The
 * widgets are made before the dialog itself, because the base class takes the finished form in its
 * constructor. On submit validate() marks the fields that fail, and post() then gathers the values
 * and calls the function given through setPost. The dialog writes nothing to the ledger itself; it
 * shares only the date test and the refusal texts with LedgerRepository.
 */
#include "features/ledger/presentation/dialogs/journal_entry_dialog.h"

#include "core/utils/number_input.h"
#include "core/widgets/date_field.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/number_field.h"
#include "core/widgets/responsive_row_column.h"
#include "features/ledger/data/ledger_repository.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Label and value are the same text, so currentValue() gives the exact account name that ends up
// in the ledger line.
QList<FormDropdownField::Choice> accountChoices() {
    QList<FormDropdownField::Choice> choices;
    for (const QString& account : JournalEntryDialog::accounts())
        choices.append({account, account});
    return choices;
}
} // namespace

// A fixed list, independent of the accounts already present in the ledger. The two defaults chosen
// in makeParts must stay among these names.
const QStringList& JournalEntryDialog::accounts() {
    static const QStringList names{
        QStringLiteral("Cash Account"),      QStringLiteral("Bank Account"),
        QStringLiteral("Sales Account"),     QStringLiteral("Purchase Account"),
        QStringLiteral("Customer Accounts"), QStringLiteral("Supplier Accounts"),
        QStringLiteral("General Expenses"),  QStringLiteral("Capital Account"),
    };
    return names;
}

// Static because it runs while the constructor's arguments are still being evaluated, when there
// is no dialog object to use. Parts carries the pointers over to the private constructor.
JournalEntryDialog::Parts JournalEntryDialog::makeParts(const QString& suggestedReference, const QDate& today,
                                                        const QString& currencySymbol) {
    Parts parts{};
    parts.form = new QWidget;
    QWidget* form = parts.form;
    auto* column = FormDialog::formColumn(form, 14);

    parts.reference = new FormTextField(QStringLiteral("Reference # *"), QStringLiteral("tag"));
    parts.reference->setText(suggestedReference);
    parts.date = new DateField(QStringLiteral("Date (YYYY-MM-DD) *"));
    parts.date->setDate(today);
    column->addWidget(new ResponsiveRowColumn({parts.reference, parts.date}, {}, 12, form));

    parts.debitAccount = new FormDropdownField(QStringLiteral("Debit Account (receives) *"));
    // The two defaults differ, so an untouched form already passes the check for different
    // accounts.
    parts.debitAccount->setChoices(accountChoices(), QStringLiteral("Cash Account"));
    parts.creditAccount = new FormDropdownField(QStringLiteral("Credit Account (gives) *"));
    parts.creditAccount->setChoices(accountChoices(), QStringLiteral("Capital Account"));
    column->addWidget(new ResponsiveRowColumn({parts.debitAccount, parts.creditAccount}, {}, 12, form));

    parts.description = new FormTextField(QStringLiteral("Description / Narration *"),
                                          QStringLiteral("notes"), FormTextField::Kind::line, form);
    column->addWidget(parts.description);

    parts.amount = new NumberField(NumberField::Kind::money);
    parts.amount->setCurrencySymbol(currencySymbol);
    // The box wraps the number field with label, helper text and error. Hence validate() reads the
    // text from the amount field but sets the error on the box.
    parts.amountBox = new FormTextField(QStringLiteral("Amount (") + currencySymbol + QStringLiteral(") *"),
                                        QStringLiteral("currency_exchange"), parts.amount, form);
    parts.amountBox->setHelperText(QStringLiteral("Debited to the first account and credited to the second"));
    column->addWidget(parts.amountBox);
    return parts;
}

JournalEntryDialog::JournalEntryDialog(const QString& suggestedReference, const QDate& today,
                                       const QString& currencySymbol, QWidget* parent)
    : JournalEntryDialog(makeParts(suggestedReference, today, currencySymbol), parent) {}

JournalEntryDialog::JournalEntryDialog(const Parts& parts, QWidget* parent)
    : FormDialog(QStringLiteral("New Journal Entry"), parts.form, QStringLiteral("Post Voucher"), 480,
                 parent),
      _reference(parts.reference), _date(parts.date), _debitAccount(parts.debitAccount),
      _creditAccount(parts.creditAccount), _description(parts.description), _amount(parts.amount),
      _amountBox(parts.amountBox) {
    setObjectName(QStringLiteral("journal_entry_dialog"));
    // Each call puts its second widget right after the first, so the pairs have to follow the form
    // from top to bottom. A new field must be linked in between its neighbours.
    setTabOrder(_reference->editor(), _date->editor());
    setTabOrder(_date->editor(), _debitAccount->comboBox());
    setTabOrder(_debitAccount->comboBox(), _creditAccount->comboBox());
    setTabOrder(_creditAccount->comboBox(), _description->editor());
    setTabOrder(_description->editor(), _amount);
    setCheck([this] { return validate(); });
    // The callback is looked up only when the form is submitted, so setPost may be called after
    // construction.
    setSubmit([this] { return post(); });
    _reference->editor()->setFocus();
}

// Results are joined with &= and not &&, so one submit tests each field and shows all errors
// together instead of stopping at the first.
bool JournalEntryDialog::validate() {
    const auto check = [](auto* field, bool ok, const QString& message) {
        // An empty text takes away the error left by an earlier attempt once the field passes.
        field->setError(ok ? QString() : message);
        return ok;
    };
    bool ok =
        check(_reference, !_reference->text().trimmed().isEmpty(), QStringLiteral("Reference required"));
    ok &= check(_date, LedgerRepository::isVoucherDate(_date->isoText()), LedgerRepository::dateRefusal);
    // Two equal accounts are reported on the credit field only; the debit field gets no message.
    ok &= check(_creditAccount, _creditAccount->currentValue() != _debitAccount->currentValue(),
                LedgerRepository::sameAccountRefusal);
    ok &= check(_description, !_description->text().trimmed().isEmpty(), LedgerRepository::narrationRefusal);
    const std::optional<double> amount = NumberInput::parse(_amount->text());
    // Text that does not parse gives no amount and is refused with the same message as zero or a
    // negative number.
    ok &= check(_amountBox, amount && *amount > 0, LedgerRepository::amountRefusal);
    return ok;
}

// Must run only after validate() has passed, since the parsed amount is dereferenced without
// another test.
std::optional<QString> JournalEntryDialog::post() const {
    // The values follow the member order of JournalVoucher. Five of them are texts, so exchanging
    // the two accounts would still compile and would reverse the posting.
    const JournalVoucher voucher{
        _date->isoText(),
        _reference->text().trimmed(),
        _debitAccount->currentValue().toString(),
        _creditAccount->currentValue().toString(),
        _description->text().trimmed(),
        *NumberInput::parse(_amount->text()),
    };
    // Without a callback the answer is nothing, the same as for a posted voucher.
    return _postVoucher ? _postVoucher(voucher) : std::nullopt;
}
