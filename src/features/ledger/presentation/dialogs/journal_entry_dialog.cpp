#include "features/ledger/presentation/dialogs/journal_entry_dialog.h"

#include "core/theme/app_theme.h"
#include "core/utils/number_input.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/date_field.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/number_field.h"
#include "core/widgets/responsive_row_column.h"
#include "features/ledger/data/ledger_repository.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kBlue(0xFF2563EB);

QWidget* heading(QWidget* parent) {
    auto* title = new QWidget(parent);
    auto* row = new QHBoxLayout(title);
    row->setSpacing(8);
    row->addWidget(AppIcons::label(QStringLiteral("menu_book"), 24, kBlue, title));
    auto* text = new QLabel(QStringLiteral("New Journal Entry"), title);
    text->setTextFormat(Qt::PlainText);
    text->setFont(AppTheme::of(parent).textStyle(AppTheme::TextRole::titleLarge).font());
    row->addWidget(text, 1);
    return title;
}

QList<FormDropdownField::Choice> accountChoices() {
    QList<FormDropdownField::Choice> choices;
    for (const QString& account : JournalEntryDialog::accounts())
        choices.append({account, account});
    return choices;
}
} // namespace

const QStringList& JournalEntryDialog::accounts() {
    static const QStringList names{
        QStringLiteral("Cash Account"),      QStringLiteral("Bank Account"),
        QStringLiteral("Sales Account"),     QStringLiteral("Purchase Account"),
        QStringLiteral("Customer Accounts"), QStringLiteral("Supplier Accounts"),
        QStringLiteral("General Expenses"),  QStringLiteral("Capital Account"),
    };
    return names;
}

JournalEntryDialog::Parts JournalEntryDialog::makeParts() {
    return Parts{new QWidget, new QPushButton(QStringLiteral("Cancel")),
                 new BusyButton(QStringLiteral("Post Voucher"))};
}

JournalEntryDialog::JournalEntryDialog(const QString& suggestedReference, const QDate& today,
                                       const QString& currencySymbol, QWidget* parent)
    : JournalEntryDialog(makeParts(), suggestedReference, today, currencySymbol, parent) {}

JournalEntryDialog::JournalEntryDialog(Parts parts, const QString& suggestedReference, const QDate& today,
                                       const QString& currencySymbol, QWidget* parent)
    : ResponsiveDialog(heading(parent), parts.content, {parts.cancel, parts.post}, 480, parent),
      _cancel(parts.cancel), _post(parts.post) {
    setObjectName(QStringLiteral("journal_entry_dialog"));
    setWindowTitle(QStringLiteral("New Journal Entry"));
    // Enter moves through the fields; only the amount's Enter posts.
    _cancel->setAutoDefault(false);
    _cancel->setProperty("variant", "outlined");
    _post->setAutoDefault(false);

    QWidget* form = parts.content;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    _reference = new FormTextField(QStringLiteral("Reference # *"), QStringLiteral("tag"));
    _reference->setText(suggestedReference);
    _date = new DateField(QStringLiteral("Date (YYYY-MM-DD) *"));
    _date->setDate(today);
    column->addWidget(new ResponsiveRowColumn({_reference, _date}, {}, 12, form));

    _debitAccount = new FormDropdownField(QStringLiteral("Debit Account (receives) *"), form);
    _debitAccount->setChoices(accountChoices(), QStringLiteral("Cash Account"));
    _creditAccount = new FormDropdownField(QStringLiteral("Credit Account (gives) *"), form);
    _creditAccount->setChoices(accountChoices(), QStringLiteral("Capital Account"));
    column->addWidget(new ResponsiveRowColumn({_debitAccount, _creditAccount}, {}, 12, form));

    _description = new FormTextField(QStringLiteral("Description / Narration *"), QStringLiteral("notes"),
                                     FormTextField::Kind::line, form);
    column->addWidget(_description);

    _amount = new NumberField(NumberField::Kind::money);
    _amount->setCurrencySymbol(currencySymbol);
    _amountBox = new FormTextField(QStringLiteral("Amount (") + currencySymbol + QStringLiteral(") *"),
                                   QStringLiteral("currency_exchange"), _amount, form);
    _amountBox->setHelperText(QStringLiteral("Debited to the first account and credited to the second"));
    column->addWidget(_amountBox);

    _refusal = new QLabel(form);
    _refusal->setObjectName(QStringLiteral("journal_refusal"));
    _refusal->setTextFormat(Qt::PlainText);
    _refusal->setWordWrap(true);
    _refusal->setStyleSheet(QStringLiteral("color: %1;")
                                .arg(AppTheme::css(AppTheme::of(parent).color(AppTheme::ColorRole::error))));
    _refusal->hide();
    column->addWidget(_refusal);

    for (QObject* editor :
         {static_cast<QObject*>(_reference->editor()), static_cast<QObject*>(_date->editor()),
          static_cast<QObject*>(_description->editor()), static_cast<QObject*>(_amount)})
        editor->installEventFilter(this);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_post, &QPushButton::clicked, this, &JournalEntryDialog::submit);
    setTabOrder(_reference->editor(), _date->editor());
    setTabOrder(_date->editor(), _debitAccount->comboBox());
    setTabOrder(_debitAccount->comboBox(), _creditAccount->comboBox());
    setTabOrder(_creditAccount->comboBox(), _description->editor());
    setTabOrder(_description->editor(), _amount);
    _reference->editor()->setFocus();
}

bool JournalEntryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == _amount)
                submit();
            else if (watched == _reference->editor())
                _date->editor()->setFocus(Qt::TabFocusReason);
            else if (watched == _date->editor())
                _debitAccount->comboBox()->setFocus(Qt::TabFocusReason);
            else if (watched == _description->editor())
                _amount->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return ResponsiveDialog::eventFilter(watched, event);
}

bool JournalEntryDialog::validate() {
    const auto check = [](auto* field, bool ok, const QString& message) {
        field->setError(ok ? QString() : message);
        return ok;
    };
    bool ok =
        check(_reference, !_reference->text().trimmed().isEmpty(), QStringLiteral("Reference required"));
    ok &= check(_date, LedgerRepository::isVoucherDate(_date->isoText()), LedgerRepository::dateRefusal);
    ok &= check(_creditAccount, _creditAccount->currentValue() != _debitAccount->currentValue(),
                LedgerRepository::sameAccountRefusal);
    ok &= check(_description, !_description->text().trimmed().isEmpty(), LedgerRepository::narrationRefusal);
    const std::optional<double> amount = NumberInput::parse(_amount->text());
    ok &= check(_amountBox, amount && *amount > 0, LedgerRepository::amountRefusal);
    return ok;
}

void JournalEntryDialog::submit() {
    if (_post->isBusy() || !validate())
        return;
    const JournalVoucher voucher{
        _date->isoText(),
        _reference->text().trimmed(),
        _debitAccount->currentValue().toString(),
        _creditAccount->currentValue().toString(),
        _description->text().trimmed(),
        *NumberInput::parse(_amount->text()),
    };
    _post->setBusy(true);
    _cancel->setEnabled(false);
    const std::optional<QString> refusal = _submit ? _submit(voucher) : std::optional<QString>(QString());
    _post->setBusy(false);
    _cancel->setEnabled(true);
    if (!refusal) {
        accept();
        return;
    }
    _refusal->setText(*refusal);
    _refusal->setVisible(!refusal->isEmpty());
}
