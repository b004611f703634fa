/*
 * Lets the user choose how many units of each sold line come back, in what condition and for what
 * reason, and hands the choice to the caller's callback. The choices live in _selection: the
 * steppers and condition boxes write to it by line index, and the check and submit() read a fresh
 * submission from it. The widgets of each line are kept in _lines under the same index, so the two
 * must stay in step.
 */
#include "features/sales/presentation/dialogs/sales_return_dialog.h"

#include "core/utils/number_format.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/number_field.h"
#include "core/widgets/quantity_stepper.h"
#include "core/widgets/snack_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QColor kOrange(0xFFEA580C);
const QColor kRed(0xFFDC2626);

// Names and error texts are shown literally, never as rich text, and wrap rather than push the
// form wider.
QLabel* plain(const QString& text, QWidget* parent, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (bold) {
        QFont font = label->font();
        font.setWeight(QFont::Bold);
        label->setFont(font);
    }
    return label;
}
} // namespace

// Creates the empty form first, because the base class takes it in its constructor while buildForm
// fills that same widget afterwards.
SalesReturnDialog::SalesReturnDialog(const SaleWithDetails& sale, const QMap<QString, double>& returned,
                                     const std::optional<QString>& readError, const QString& currencySymbol,
                                     OnSubmit onSubmit, QWidget* parent)
    : SalesReturnDialog(new QWidget, sale, returned, readError, currencySymbol, std::move(onSubmit), parent) {
}

// _selection is set up before the body runs; buildForm and the button state below both read from
// it.
SalesReturnDialog::SalesReturnDialog(QWidget* form, const SaleWithDetails& sale,
                                     const QMap<QString, double>& returned,
                                     const std::optional<QString>& readError, const QString& currencySymbol,
                                     OnSubmit onSubmit, QWidget* parent)
    : FormDialog(QStringLiteral("Process Return: ") + sale.sale.invoiceNumber, form,
                 QStringLiteral("Submit Return"), 560, parent),
      _selection(sale, returned), _onSubmit(std::move(onSubmit)) {
    setObjectName(QStringLiteral("sales_return_dialog"));
    saveButton()->setIcon(AppIcons::icon(QStringLiteral("undo"), Qt::white, 18));
    saveButton()->setProperty("variant", "warning");
    buildForm(form, currencySymbol, readError);
    // With no units left on any line there is nothing to submit, so the button is off from the
    // start.
    saveButton()->setEnabled(_selection.hasAnyReturnable());
    // Nothing chosen is said in a snack bar; the fields stay as they are.
    setCheck([this] {
        // Worked out anew each time, so the check judges the quantities as they stand now. No
        // refusal lets the submit go on.
        const std::optional<QString> refusal = _selection.submission().refusal;
        if (refusal)
            SnackBar::show(this, *refusal, SnackBar::Kind::failure, 4000);
        return !refusal;
    });
    setSubmit([this] { return submit(); });
}

// Sets _notice and _remarks and, through lineCard, fills _lines. It reads the sale from
// _selection, so the form shows the same record the choices refer to.
void SalesReturnDialog::buildForm(QWidget* form, const QString& symbol,
                                  const std::optional<QString>& readError) {
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const Sale& sale = _selection.sale().sale;
    column->addWidget(plain(QStringLiteral("Customer: ") + _selection.sale().customerName +
                                QStringLiteral(" | Date: ") + sale.saleDate,
                            form));
    _notice = new NoticeBox(NoticeBox::TextStyle::body, form);
    _notice->setObjectName(QStringLiteral("return_notice"));
    // A failed read takes precedence over the "fully returned" text: without the earlier returns,
    // that could not be known. The other branch prepares its text in any case, and the visibility
    // below decides whether it shows.
    if (readError) {
        _notice->setAccent(kRed);
        _notice->setIcon(QStringLiteral("error_outline"));
        _notice->setText(*readError +
                         QStringLiteral(". The full sold quantities are offered; the store checks the "
                                        "earlier returns again when the return is submitted."));
    } else {
        _notice->setAccent(kOrange);
        _notice->setIcon(QStringLiteral("info"));
        _notice->setText(QStringLiteral("All items on this invoice have already been fully returned."));
    }
    _notice->setVisible(readError.has_value() || !_selection.hasAnyReturnable());
    column->addWidget(_notice);
    column->addWidget(plain(QStringLiteral("Select Items & Quantities to Return:"), form, true));
    // Cards are built in index order because lineCard appends to _lines, where the handlers later
    // look their line up by index.
    for (int i = 0; i < _selection.lineCount(); ++i)
        column->addWidget(lineCard(i, symbol, form));
    _remarks = new FormTextField(QStringLiteral("Return Reason / Remarks"), QStringLiteral("notes"),
                                 FormTextField::Kind::multiLine, form);
    _remarks->setPlaceholder(QStringLiteral("e.g. Customer changed mind, incorrect item size"));
    _remarks->setVisibleLines(2);
    column->addWidget(_remarks);
}

// Both ways out append exactly one entry to _lines. Skipping it for a fully returned line would
// shift the lines after it, and their handlers would reach the wrong widgets.
QWidget* SalesReturnDialog::lineCard(int index, const QString& symbol, QWidget* parent) {
    const SaleItemWithProduct& line = _selection.line(index);
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("return_line"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(12, 10, 12, 10);
    rows->setSpacing(6);
    const double returnable = _selection.returnable(index);
    const double already = _selection.alreadyReturned(index);

    auto* head = new QHBoxLayout;
    QLabel* name = plain(line.productName, card, true);
    head->addWidget(name, 1);
    // Quantities as they are: a line of 1.5 units shows 1.5, not 1.
    QString facts = QStringLiteral("Bought: ") + NumberFormat::decimal(line.item.quantity);
    // A line with no earlier return leaves this part out instead of showing a 0.
    if (already > 0)
        facts += QStringLiteral("   Already Returned: ") + NumberFormat::decimal(already);
    facts += QStringLiteral("   Returnable: ") + NumberFormat::decimal(returnable) + QStringLiteral("   @ ") +
             NumberFormat::currency(symbol, line.item.unitPrice) + QStringLiteral(" each");
    Line parts;
    parts.facts = plain(facts, card);
    // Nothing left: the card is struck through, disabled and gets no controls. Its _lines entry
    // carries only the facts label, so code that walks _lines must not expect a stepper, condition
    // box or limit there.
    if (returnable <= 0) {
        QFont struck = name->font();
        struck.setStrikeOut(true);
        name->setFont(struck);
        card->setEnabled(false);
        auto* badge = plain(QStringLiteral("Fully Returned"), card, true);
        badge->setObjectName(QStringLiteral("fully_returned"));
        head->addWidget(badge);
        rows->addLayout(head);
        rows->addWidget(parts.facts);
        _lines.append(parts);
        return card;
    }
    rows->addLayout(head);
    rows->addWidget(parts.facts);

    auto* controls = new QHBoxLayout;
    controls->addWidget(plain(QStringLiteral("Return Qty: "), card));
    parts.stepper = new QuantityStepper(card);
    // The upper end is what is left of the line, not what was sold, and may be a fraction such as
    // 1.5.
    parts.stepper->setRange(0, returnable);
    parts.stepper->setStep(1);
    // Starts at 0, so a line the user leaves alone is not taken back.
    parts.stepper->setValue(0);
    controls->addWidget(parts.stepper);
    parts.condition = new QComboBox(card);
    // The second argument is the value handed on to the selection; the first is only what the user
    // reads, and can be reworded without changing what is recorded.
    parts.condition->addItem(QStringLiteral("Good (Restock)"), QStringLiteral("good"));
    parts.condition->addItem(QStringLiteral("Damaged (Scrap)"), QStringLiteral("damaged"));
    // Condition means nothing until units are chosen, so the box stays hidden while the quantity
    // is 0.
    parts.condition->hide();
    parts.condition->installEventFilter(this);
    controls->addWidget(parts.condition);
    controls->addStretch();
    rows->addLayout(controls);
    // A typed quantity above what is left goes back to the last one: this says why.
    parts.limit = plain(
        QStringLiteral("At most %1 can be returned").arg(parts.stepper->field()->textFor(returnable)), card);
    parts.limit->setObjectName(QStringLiteral("return_limit"));
    parts.limit->setStyleSheet(QStringLiteral("color: %1;").arg(kRed.name()));
    parts.limit->hide();
    rows->addWidget(parts.limit);
    // The signal's flag goes straight to setVisible, so the note appears and disappears with it.
    connect(parts.stepper, &QuantityStepper::aboveMaximumTyped, parts.limit, &QLabel::setVisible);
    // Connected after the starting value is set: the handler reads _lines.at(index), and this
    // line's entry is appended only at the end of the method. Visibility follows the quantity the
    // selection holds after the change, so going from 0 to 2 shows the condition box and going
    // back to 0 hides it.
    connect(parts.stepper, &QuantityStepper::valueChanged, this, [this, index](double value) {
        _selection.setChosen(index, value);
        _lines.at(index).condition->setVisible(_selection.chosen(index) > 0);
    });
    // activated comes from the user's choice only, so the first entry is not reported at the
    // start; it matches the "good" a draft item has by default.
    connect(parts.condition, &QComboBox::activated, this, [this, index](int entry) {
        _selection.setCondition(index, _lines.at(index).condition->itemData(entry).toString());
    });
    _lines.append(parts);
    return card;
}

// Watches the condition boxes, which install this dialog as their filter. A typed character is
// moved to the remarks field and kept from the box.
bool SalesReturnDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && qobject_cast<QComboBox*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Space, arrows, Tab and Enter don't count as typed, so the box can still be opened and
        // moved through by keyboard; shortcuts with Ctrl, Alt or Meta pass too. Shift is not
        // excluded, so capitals go to the remarks.
        const bool typed = !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (typed) {
            // A letter would pick the condition it starts (a "d" scraps the units): it starts the reason.
            QWidget* reason = _remarks->editor();
            // Focus moves first, so the characters that follow land in the remarks as well.
            reason->setFocus(Qt::OtherFocusReason);
            QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), text);
            // sendEvent delivers at once and does not take ownership, which is why the event can
            // live on the stack. Returning true then stops the box from also acting on the key.
            QApplication::sendEvent(reason, &again);
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

// Passes the callback's answer back unchanged; with no callback set the answer is none. Remarks
// are trimmed, so blanks alone arrive as an empty text.
std::optional<QString> SalesReturnDialog::submit() {
    const SalesReturnSelection::Submission submission = _selection.submission();
    return _onSubmit ? _onSubmit(submission.items, _remarks->text().trimmed()) : std::nullopt;
}
