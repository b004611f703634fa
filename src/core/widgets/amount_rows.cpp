/*
 * Lays out label and amount pairs in a two-column grid and keeps them in a hash by key, so later
 * calls change a row in place. A row remembers its number as well as its text, which lets a new
 * currency symbol rewrite the amounts already shown. Rows must be added before they are set: the
 * setters ignore a key they do not find, and the text getters return an empty string for it.
 */
#include "core/widgets/amount_rows.h"

#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace {
// The object name is the same for each row's label or amount, so one style sheet rule can reach
// them all.
QLabel* plainLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Without this, QLabel guesses the format and could read a label holding tags as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString styleName(AmountRows::Style style) {
    switch (style) {
    case AmountRows::Style::muted:
        return QStringLiteral("muted");
    case AmountRows::Style::total:
        return QStringLiteral("total");
    case AmountRows::Style::normal:
        break;
    }
    return QStringLiteral("normal");
}
} // namespace

AmountRows::AmountRows(QWidget* parent) : QWidget(parent), _grid(new QGridLayout(this)) {
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setHorizontalSpacing(12);
    _grid->setVerticalSpacing(6);
    // The label column takes the spare width, which keeps the amounts at the right edge.
    _grid->setColumnStretch(0, 1);
}

void AmountRows::setCurrencySymbol(const QString& symbol) {
    if (symbol == _symbol)
        return;
    _symbol = symbol;
    for (Row& row : _rows) {
        // Rows holding free text, or nothing yet, have no number to write again.
        if (row.hasValue)
            write(row);
    }
}

void AmountRows::addRow(const QString& key, const QString& label, Style style, bool signedAmount) {
    Row row{plainLabel(QStringLiteral("amount_label"), this),
            plainLabel(QStringLiteral("amount_value"), this), signedAmount};
    row.label->setText(label);
    row.amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* part : {row.label, row.amount})
        part->setProperty("amountStyle", styleName(style));
    // Rows and dividers both go on the line after the last one, so the order of calls is the order
    // on screen.
    const int line = _grid->rowCount();
    _grid->addWidget(row.label, line, 0);
    _grid->addWidget(row.amount, line, 1);
    // Keys must be unique: a second insert would replace the entry and leave the earlier labels in
    // the grid with no key to reach them.
    _rows.insert(key, row);
}

void AmountRows::addDivider() {
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("amount_divider"));
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    _grid->addWidget(line, _grid->rowCount(), 0, 1, 2);
}

void AmountRows::write(Row& row) {
    QString text = NumberFormat::currency(_symbol, row.value);
    // The rounded text is compared, not the number: 0.004 shows as 0.00 and gets no "+", while 5
    // becomes "+₹ 5.00".
    if (row.signedAmount && NumberFormat::money(row.value) != NumberFormat::money(0) && row.value > 0)
        text = QStringLiteral("+") + text;
    row.amount->setText(text);
}

void AmountRows::setAmount(const QString& key, double amount) {
    auto it = _rows.find(key);
    if (it == _rows.end())
        return;
    it->value = amount;
    it->hasValue = true;
    write(*it);
}

void AmountRows::setText(const QString& key, const QString& text) {
    auto it = _rows.find(key);
    if (it == _rows.end())
        return;
    // Forgetting the number keeps a later change of symbol from overwriting this text.
    it->hasValue = false;
    it->amount->setText(text);
}

void AmountRows::setLabel(const QString& key, const QString& label) {
    if (auto it = _rows.find(key); it != _rows.end())
        it->label->setText(label);
}

void AmountRows::setTone(const QString& key, CellTone tone) {
    auto it = _rows.find(key);
    if (it == _rows.end())
        return;
    it->amount->setProperty("tone", AppTheme::toneName(tone));
    // A style sheet rule that selects on a property is not applied again when the property
    // changes, so the label is polished anew.
    style()->unpolish(it->amount);
    style()->polish(it->amount);
}

void AmountRows::setRowVisible(const QString& key, bool visible) {
    if (auto it = _rows.find(key); it != _rows.end()) {
        it->label->setVisible(visible);
        it->amount->setVisible(visible);
    }
}

bool AmountRows::isRowShown(const QString& key) const {
    const auto it = _rows.find(key);
    // isHidden() reads the row's own setting; isVisible() would be false until the window itself
    // is shown. Both labels are switched together, so one is enough to ask.
    return it != _rows.end() && !it->label->isHidden();
}

QString AmountRows::amountText(const QString& key) const {
    const auto it = _rows.find(key);
    return it == _rows.end() ? QString() : it->amount->text();
}

QString AmountRows::labelText(const QString& key) const {
    const auto it = _rows.find(key);
    return it == _rows.end() ? QString() : it->label->text();
}
