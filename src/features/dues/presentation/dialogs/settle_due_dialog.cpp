/*
 * Shows one open bill and collects an amount, a payment mode and a note to settle it. The widgets
 * are built by makeParts before the dialog itself, because the FormDialog base takes the finished
 * form in its constructor. A check on the amount and a submit step are then handed to the base.
 * The submit step packs the fields into a Settlement and passes it to the _settle callback, so
 * nothing is written to the database from here.
 */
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
// The same margin as kOverpaymentTolerance in the dues repository. If this one were larger, the
// dialog would accept amounts that the repository then refuses.
constexpr double kTolerance = 0.01;

QString money(const QString& symbol, double amount) {
    return symbol + QLatin1Char(' ') + NumberFormat::money(amount);
}

// Plain text format matters because QLabel otherwise guesses, and a party name containing tags
// would be drawn as markup. A size of 0 keeps the inherited font size, and with the default weight
// too the font is left untouched.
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

// The due as it was when the dialog opened: party, totals and what remains.
QFrame* summaryOf(bool customer, const DueRow& due, const QString& symbol, QWidget* parent) {
    const AppTheme theme = AppTheme::of(parent);
    const QColor accent = customer ? kGreen : kOrange;
    auto* box = new QFrame(parent);
    // The style rule below selects by this name, so the border and background stay on the box and
    // do not spread to the labels and divider inside it.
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
    // Without a phone number the cell to the right of the name simply stays empty.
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

// Builds the form and returns pointers to the fields the dialog needs later. It cannot use any
// member, since it runs while the constructor's arguments are still being prepared.
SettleDueDialog::Parts SettleDueDialog::makeParts(bool customer, const DueRow& due,
                                                  const QString& currencySymbol) {
    Parts parts{};
    // Created without a parent; the form is handed to the FormDialog constructor afterwards.
    parts.form = new QWidget;
    QWidget* form = parts.form;
    auto* column = FormDialog::formColumn(form, 16);
    column->addWidget(summaryOf(customer, due, currencySymbol, form));

    parts.amount = new NumberField(NumberField::Kind::money);
    parts.amount->setCurrencySymbol(currencySymbol);
    // Starts with the whole due, so a full payment needs no typing.
    parts.amount->setText(NumberFormat::money(due.due));
    parts.amountBox = new FormTextField(QStringLiteral("Settlement Amount *"), QStringLiteral("payments"),
                                        parts.amount, form);
    parts.amountBox->setHelperText(QStringLiteral("Partial or full payment"));
    parts.fullDue = new QPushButton(QStringLiteral("Full Due"), form);
    parts.fullDue->setProperty("variant", "outlined");
    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(8);
    amountRow->addWidget(parts.amountBox, 1);
    amountRow->addWidget(parts.fullDue, 0, Qt::AlignVCenter);
    column->addLayout(amountRow);

    parts.mode = new FormDropdownField(QStringLiteral("Payment Mode *"), form);
    // The second text of each pair is the stored method. The repository sends "bank" and "upi" to
    // the bank account and the others to cash, so these values must stay in step with it.
    parts.mode->setChoices({{QStringLiteral("Cash"), QStringLiteral("cash")},
                            {QStringLiteral("UPI / QR Code"), QStringLiteral("upi")},
                            {QStringLiteral("Card / POS"), QStringLiteral("card")},
                            {QStringLiteral("Bank Transfer"), QStringLiteral("bank")}},
                           QStringLiteral("cash"));
    column->addWidget(parts.mode);

    parts.remarks = new FormTextField(QStringLiteral("Remarks / Transaction Note (Optional)"),
                                      QStringLiteral("notes"), FormTextField::Kind::multiLine, form);
    parts.remarks->setPlaceholder(QStringLiteral("e.g. Cheque #, UPI Ref, receipt memo"));
    column->addWidget(parts.remarks);
    return parts;
}

// Delegates so that the parts exist before the base class is constructed and can be used for both
// the base and the members.
SettleDueDialog::SettleDueDialog(bool customer, const DueRow& due, const QString& currencySymbol,
                                 QWidget* parent)
    : SettleDueDialog(makeParts(customer, due, currencySymbol), customer, due, parent) {}

SettleDueDialog::SettleDueDialog(const Parts& parts, bool customer, const DueRow& due, QWidget* parent)
    : FormDialog((customer ? QStringLiteral("Collect Payment") : QStringLiteral("Pay Supplier")) +
                     QStringLiteral(" (") + due.invoiceNumber + QLatin1Char(')'),
                 parts.form,
                 QStringLiteral("Confirm ") +
                     (customer ? QStringLiteral("Collect Payment") : QStringLiteral("Pay Supplier")),
                 520, parent),
      _due(due), _amount(parts.amount), _amountBox(parts.amountBox), _fullDue(parts.fullDue),
      _mode(parts.mode), _remarks(parts.remarks) {
    setObjectName(QStringLiteral("settle_due_dialog"));
    saveButton()->setIcon(AppIcons::icon(QStringLiteral("check_circle"), Qt::white, 18));
    saveButton()->setProperty("variant", customer ? "success" : "warning");
    // Puts the whole due back after the amount was edited, using the copy of the bill taken when
    // the dialog opened.
    connect(_fullDue, &QPushButton::clicked, this,
            [this] { _amount->setText(NumberFormat::money(_due.due)); });
    // An empty error text means the amount is accepted. Setting it on the field in that case too
    // clears a message left from an earlier attempt.
    setCheck([this] {
        const QString error = amountError(_amount->text(), _due.due);
        _amountBox->setError(error);
        return error.isEmpty();
    });
    setSubmit([this] { return settle(); });
    _amount->setFocus();
    // With the prefilled amount selected, the first key typed replaces it.
    _amount->selectAll();
}

// Returns the message for the amount field, or an empty string when the amount can be settled.
// With a due of 50, "0" and "abc" ask for a valid positive amount, "50.005" passes and "50.02"
// exceeds the due.
QString SettleDueDialog::amountError(const QString& text, double due) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Enter amount");
    const std::optional<double> amount = NumberInput::parse(trimmed);
    // The negated comparison also turns away NaN, which a plain "less than or equal to 0" test
    // would let through.
    if (!amount || !(*amount > 0))
        return QStringLiteral("Enter valid positive amount");
    if (*amount > due + kTolerance)
        return QStringLiteral("Exceeds due");
    return QString();
}

// Collects the fields and hands them on, returning whatever the callback answers.
std::optional<QString> SettleDueDialog::settle() const {
    Settlement settlement;
    // The parse result is used without a test, so the amount check has to have accepted the same
    // text first; an empty optional must not be dereferenced.
    settlement.amount = *NumberInput::parse(_amount->text().trimmed());
    settlement.paymentMethod = _mode->currentValue().toString();
    // Falls back to the same method the dropdown starts with.
    if (settlement.paymentMethod.isEmpty())
        settlement.paymentMethod = QStringLiteral("cash");
    const QString note = _remarks->text().trimmed();
    // A blank note is left unset instead of being passed on as an empty string.
    if (!note.isEmpty())
        settlement.note = note;
    // With no callback set, nothing is settled and the result is empty.
    return _settle ? _settle(settlement) : std::nullopt;
}
