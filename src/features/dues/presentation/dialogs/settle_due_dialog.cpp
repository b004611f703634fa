#include "features/dues/presentation/dialogs/settle_due_dialog.h"

#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"
#include "core/utils/number_input.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/number_field.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kGreen(0xFF16A34A);
const QColor kOrange(0xFFEA580C);
const QColor kRed(0xFFDC2626);
const QColor kAmber(0xFFD97706);
constexpr double kTolerance = 0.01;

QString money(const QString& symbol, double amount) {
    return symbol + QLatin1Char(' ') + NumberFormat::money(amount);
}

QLabel* plain(const QString& text, QWidget* parent, int weight = 400, qreal size = 0) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (weight != 400 || size > 0) {
        QFont font = label->font();
        font.setWeight(QFont::Weight(weight));
        if (size > 0)
            font.setPixelSize(int(size));
        label->setFont(font);
    }
    return label;
}

QWidget* titleOf(bool customer, const QString& invoice, QWidget* parent) {
    auto* title = new QWidget(parent);
    auto* row = new QHBoxLayout(title);
    row->setSpacing(8);
    row->addWidget(AppIcons::label(customer ? QStringLiteral("payments") : QStringLiteral("outbox"), 24,
                                   customer ? kGreen : kOrange, title));
    auto* text = plain((customer ? QStringLiteral("Collect Payment") : QStringLiteral("Pay Supplier")) +
                           QStringLiteral(" (") + invoice + QLatin1Char(')'),
                       title);
    text->setFont(AppTheme::of(parent).textStyle(AppTheme::TextRole::titleLarge).font());
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return title;
}

// The due as it was when the dialog opened: party, totals and what remains.
QFrame* summaryOf(bool customer, const DueRow& due, const QString& symbol, QWidget* parent) {
    const AppTheme theme = AppTheme::of(parent);
    const QColor accent = customer ? kGreen : kOrange;
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("settle_summary"));
    box->setStyleSheet(
        QStringLiteral("#settle_summary { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(theme.isDark() ? AppTheme::css(theme.color(AppTheme::ColorRole::surfaceContainerHigh))
                                : AppTheme::css(accent, 0.08),
                 AppTheme::css(accent, 0.5)));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->addWidget(
        plain((customer ? QStringLiteral("Customer: ") : QStringLiteral("Supplier: ")) + due.partyName, box,
              700),
        0, 0);
    if (const auto phone = DuesTableModel::phoneOf(due)) {
        auto* phoneLabel = plain(*phone, box, 400, 12);
        grid->addWidget(phoneLabel, 0, 1, Qt::AlignRight);
    }
    auto* divider = new QFrame(box);
    divider->setFrameShape(QFrame::HLine);
    grid->addWidget(divider, 1, 0, 1, 2);
    grid->addWidget(plain(QStringLiteral("Invoice Total: ") + money(symbol, due.total), box), 2, 0);
    grid->addWidget(plain(QStringLiteral("Paid: ") + money(symbol, due.paid), box), 2, 1, Qt::AlignRight);
    grid->addWidget(plain(QStringLiteral("Remaining Due:"), box, 700), 3, 0);
    auto* remaining = plain(money(symbol, due.due), box, 700, 18);
    remaining->setObjectName(QStringLiteral("settle_remaining"));
    remaining->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(customer ? kRed : kAmber)));
    grid->addWidget(remaining, 3, 1, Qt::AlignRight);
    return box;
}
} // namespace

QString SettleDueDialog::confirmText(bool customer) {
    return QStringLiteral("Confirm ") +
           (customer ? QStringLiteral("Collect Payment") : QStringLiteral("Pay Supplier"));
}

SettleDueDialog::Parts SettleDueDialog::makeParts(bool customer) {
    return Parts{new QWidget, new QPushButton(QStringLiteral("Cancel")),
                 new BusyButton(confirmText(customer))};
}

SettleDueDialog::SettleDueDialog(bool customer, const DueRow& due, const QString& currencySymbol,
                                 QWidget* parent)
    : SettleDueDialog(makeParts(customer), customer, due, currencySymbol, parent) {}

SettleDueDialog::SettleDueDialog(Parts parts, bool customer, const DueRow& due, const QString& currencySymbol,
                                 QWidget* parent)
    : ResponsiveDialog(titleOf(customer, due.invoiceNumber, parent), parts.content,
                       {parts.cancel, parts.confirm}, 520, parent),
      _customer(customer), _due(due), _confirm(parts.confirm), _cancel(parts.cancel) {
    setObjectName(QStringLiteral("settle_due_dialog"));
    setWindowTitle(customer ? QStringLiteral("Collect Payment") : QStringLiteral("Pay Supplier"));
    _cancel->setAutoDefault(false);
    _cancel->setProperty("variant", "outlined");
    _confirm->setDefault(true);
    _confirm->setIcon(AppIcons::icon(QStringLiteral("check_circle"), Qt::white, 18));
    _confirm->setProperty("variant", customer ? "success" : "warning");

    QWidget* form = parts.content;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(summaryOf(customer, due, currencySymbol, form));

    _amount = new NumberField(NumberField::Kind::money);
    _amount->setCurrencySymbol(currencySymbol);
    _amount->setText(NumberFormat::money(due.due));
    _amountBox =
        new FormTextField(QStringLiteral("Settlement Amount *"), QStringLiteral("payments"), _amount, form);
    _amountBox->setHelperText(QStringLiteral("Partial or full payment"));
    _fullDue = new QPushButton(QStringLiteral("Full Due"), form);
    _fullDue->setProperty("variant", "outlined");
    _fullDue->setAutoDefault(false);
    connect(_fullDue, &QPushButton::clicked, this,
            [this] { _amount->setText(NumberFormat::money(_due.due)); });
    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(8);
    amountRow->addWidget(_amountBox, 1);
    amountRow->addWidget(_fullDue, 0, Qt::AlignVCenter);
    column->addLayout(amountRow);

    _mode = new FormDropdownField(QStringLiteral("Payment Mode *"), form);
    _mode->setChoices({{QStringLiteral("Cash"), QStringLiteral("cash")},
                       {QStringLiteral("UPI / QR Code"), QStringLiteral("upi")},
                       {QStringLiteral("Card / POS"), QStringLiteral("card")},
                       {QStringLiteral("Bank Transfer"), QStringLiteral("bank")}},
                      QStringLiteral("cash"));
    column->addWidget(_mode);

    _remarks = new FormTextField(QStringLiteral("Remarks / Transaction Note (Optional)"),
                                 QStringLiteral("notes"), FormTextField::Kind::multiLine, form);
    _remarks->setPlaceholder(QStringLiteral("e.g. Cheque #, UPI Ref, receipt memo"));
    column->addWidget(_remarks);

    _refusal = new QLabel(form);
    _refusal->setObjectName(QStringLiteral("settle_refusal"));
    _refusal->setTextFormat(Qt::PlainText);
    _refusal->setWordWrap(true);
    _refusal->setStyleSheet(QStringLiteral("color: %1;")
                                .arg(AppTheme::css(AppTheme::of(parent).color(AppTheme::ColorRole::error))));
    _refusal->hide();
    column->addWidget(_refusal);

    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_confirm, &QPushButton::clicked, this, &SettleDueDialog::confirm);
    _amount->setFocus();
    _amount->selectAll();
}

QString SettleDueDialog::amountError(const QString& text, double due) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Enter amount");
    const std::optional<double> amount = NumberInput::parse(trimmed);
    if (!amount || !(*amount > 0))
        return QStringLiteral("Enter valid positive amount");
    if (*amount > due + kTolerance)
        return QStringLiteral("Exceeds due");
    return QString();
}

void SettleDueDialog::confirm() {
    if (_confirm->isBusy())
        return;
    const QString error = amountError(_amount->text(), _due.due);
    _amountBox->setError(error);
    if (!error.isEmpty())
        return;
    Settlement settlement;
    settlement.amount = *NumberInput::parse(_amount->text().trimmed());
    settlement.paymentMethod = _mode->currentValue().toString();
    if (settlement.paymentMethod.isEmpty())
        settlement.paymentMethod = QStringLiteral("cash");
    const QString note = _remarks->text().trimmed();
    if (!note.isEmpty())
        settlement.note = note;

    _confirm->setBusy(true);
    _cancel->setEnabled(false);
    const std::optional<QString> refusal = _submit ? _submit(settlement) : std::optional<QString>(QString());
    _confirm->setBusy(false);
    _cancel->setEnabled(true);
    if (!refusal) {
        accept();
        return;
    }
    _refusal->setText(*refusal);
    _refusal->setVisible(!refusal->isEmpty());
}
