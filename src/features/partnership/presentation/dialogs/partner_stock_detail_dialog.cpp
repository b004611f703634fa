/*
 * Lays out one transfer as a record to read: the route between the businesses, the product and its
 * batch, the money, and, where they apply, the rejection and the notes. The public constructor
 * lets makeParts build the header, body and button first, because the base class takes them
 * finished, and then delegates to a private constructor that wires the closing and keeps the
 * widgets needed later. The texts are set once from the transfer passed in, so an open dialog does
 * not follow later changes to it. Nothing is written back.
 */
#include "features/partnership/presentation/dialogs/partner_stock_detail_dialog.h"

#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"
#include "core/widgets/amount_rows.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/avatar.h"
#include "core/widgets/chip.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/wrap_row.h"
#include "features/partnership/presentation/models/partner_transfer_model.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using Role = AppTheme::ColorRole;
using Text = AppTheme::TextRole;

const QColor kBlue(0xFF2563EB);
const QColor kTeal(0xFF0D9488);
const QColor kOrange(0xFFEA580C);
// Used for both the fixed width of a cell and its size hint; the two must agree for the grid
// columns to line up.
constexpr int kCellWidth = 155;
constexpr int kMaxHeight = 720;

// Takes the colour by value, so the caller's accent stays opaque: one accent gives both the pale
// badge background and the full-strength icon on it.
QColor faint(QColor color) {
    color.setAlphaF(0.15);
    return color;
}

// Shows stored text literally, so markup in a name or note's heading is not rendered. Wrapping is
// on unless the caller turns it off, as the two date lines do.
QLabel* plain(const QString& text, Text role, QWidget* parent, bool wrap = true) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    label->setFont(AppTheme::current().textStyle(role).font());
    return label;
}

// Replaces the label's whole style sheet, so a second call overrides the first instead of adding
// to it. The font is set separately and is not touched here.
void colour(QLabel* label, const QColor& color) {
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(color)));
}

QWidget* sectionHeader(const QString& icon, const QString& title, QWidget* parent) {
    const AppTheme theme = AppTheme::current();
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(8);
    auto* glyph = new QLabel(row);
    glyph->setPixmap(AppIcons::icon(icon, theme.color(Role::primaryText), 18).pixmap(18, 18));
    layout->addWidget(glyph);
    QLabel* text = plain(title, Text::titleSmall, row);
    colour(text, theme.color(Role::primaryText));
    layout->addWidget(text, 1);
    return row;
}

// One side of the route: label, name, phone and business id.
QFrame* partyCard(const QString& label, const QString& icon, const QColor& accent, const QString& name,
                  const std::optional<QString>& phone, qint64 businessId, QWidget* parent) {
    const AppTheme theme = AppTheme::current();
    auto* card = new QFrame(parent);
    card->setProperty("card", true);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    auto* badge = new Avatar(24, card);
    badge->setLook({Avatar::Shape::circle, icon, QString(), faint(accent), accent});
    top->addWidget(badge);
    QLabel* caption = plain(label, Text::labelSmall, card);
    colour(caption, accent);
    top->addWidget(caption, 1);
    column->addLayout(top);
    // A long name wraps onto as many lines as it takes, each read whole.
    column->addWidget(plain(PartnerTransferModel::partyName(name), Text::titleSmall, card));
    // Without a number to show, a muted placeholder takes the line, so the business id sits at the
    // same height on both cards when their names take equally many lines.
    if (const auto shown = PartnerTransferModel::partyPhone(phone)) {
        column->addWidget(plain(*shown, Text::bodySmall, card));
    } else {
        QLabel* none = plain(QStringLiteral("No phone provided"), Text::bodySmall, card);
        colour(none, theme.color(Role::hint));
        column->addWidget(none);
    }
    column->addWidget(
        plain(QStringLiteral("Business ID: #") + QString::number(businessId), Text::bodySmall, card));
    // Beside a taller card (a longer name) the lines stay together at the top.
    column->addStretch();
    return card;
}

// A cell of the product grid, always as wide as the others: a small grey label over the value.
class GridCell : public QWidget {
public:
    using QWidget::QWidget;
    // Fixing the width limits the widget but does not change what sizeHint() reports. A layout
    // that goes by the hint would still see a width that depends on the text, so the hint gives
    // the fixed width too and takes just the height from the contents.
    QSize sizeHint() const override { return {kCellWidth, QWidget::sizeHint().height()}; }
};

// Builds one label and value pair. Without a value colour the text keeps the default one; a colour
// is passed for figures that should stand out, such as the quantity and the expiry date.
QWidget* gridCell(const QString& label, const QString& value, const std::optional<QColor>& valueColour,
                  QWidget* parent) {
    const AppTheme theme = AppTheme::current();
    auto* cell = new GridCell(parent);
    cell->setFixedWidth(kCellWidth);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* caption = plain(label, Text::labelSmall, cell);
    colour(caption, theme.color(Role::secondary));
    column->addWidget(caption);
    // The value stays on one line and is shortened to fit the cell, so a long SKU or batch number
    // cannot widen its column or make its row taller.
    auto* text = new ElidedLabel(value, cell);
    QFont font = theme.textStyle(Text::bodyMedium).font();
    font.setWeight(QFont::DemiBold);
    text->setFont(font);
    if (valueColour)
        colour(text, *valueColour);
    column->addWidget(text);
    return cell;
}

// Treats an empty text like an absent one, so optional cells, chips and sections are left out
// instead of being drawn blank.
bool present(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}
} // namespace

// Static, as it runs before the dialog is constructed. The header, the body and the Close button
// are made without a parent and passed to the base class afterwards; the other widgets hang below
// the header or the body.
PartnerStockDetailDialog::Parts PartnerStockDetailDialog::makeParts(const QString& symbol,
                                                                    const PartnerTransfer& t) {
    const AppTheme theme = AppTheme::current();
    Parts parts{};

    // Header: icon, title and reference, status, close.
    parts.header = new QWidget;
    auto* head = new QHBoxLayout(parts.header);
    head->setSpacing(12);
    auto* icon = new Avatar(40, parts.header);
    icon->setLook({Avatar::Shape::circle, QStringLiteral("outbox"), QString(), faint(kBlue), kBlue});
    head->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(plain(QStringLiteral("Stock Transfer Record"), Text::titleMedium, parts.header));
    // The id is text of no fixed length, so it is shortened to fit instead of pushing the status
    // and the close icon aside.
    auto* reference = new ElidedLabel(QStringLiteral("Ref: #") + t.id, parts.header);
    reference->setObjectName(QStringLiteral("detail_reference"));
    titles->addWidget(reference);
    head->addLayout(titles, 1);
    // Label and colour are both derived from the same status text, so they cannot disagree.
    head->addWidget(new Chip(PartnerTransferModel::statusLabel(t.status),
                             theme.toneColor(PartnerTransferModel::statusTone(t.status)), parts.header));
    parts.closeIcon = new QToolButton(parts.header);
    parts.closeIcon->setIcon(AppIcons::icon(QStringLiteral("close"), Role::secondary));
    parts.closeIcon->setToolTip(QStringLiteral("Close"));
    parts.closeIcon->setAutoRaise(true);
    head->addWidget(parts.closeIcon);
    parts.close = new QPushButton(QStringLiteral("Close"));

    parts.body = new QWidget;
    auto* body = new QVBoxLayout(parts.body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(10);

    // 1. The route.
    body->addWidget(sectionHeader(QStringLiteral("swap_horiz"),
                                  QStringLiteral("Partnership Route (Donor & Receiver)"), parts.body));
    // Both cards get a stretch of 1 and the arrow none, so the cards share the remaining width
    // equally and the arrow keeps its own size.
    auto* route = new QHBoxLayout;
    route->setSpacing(8);
    route->addWidget(partyCard(QStringLiteral("DONOR (FROM)"), QStringLiteral("store"), kBlue,
                               t.donor_business_name, t.donor_business_phone, t.donor_business_id,
                               parts.body),
                     1);
    auto* arrow = new QLabel(parts.body);
    arrow->setPixmap(
        AppIcons::icon(QStringLiteral("arrow_forward"), theme.color(Role::secondary), 20).pixmap(20, 20));
    route->addWidget(arrow);
    route->addWidget(partyCard(QStringLiteral("RECEIVER (TO)"), QStringLiteral("storefront"), kTeal,
                               t.receiver_business_name, t.receiver_business_phone, t.receiver_business_id,
                               parts.body),
                     1);
    body->addLayout(route);
    auto* rule = new QFrame(parts.body);
    rule->setFrameShape(QFrame::HLine);
    body->addWidget(rule);
    // Side by side, one under the other when the dialog is narrow.
    auto* times = new WrapRow(24, 4, parts.body);
    // Wrapping is off so that a date stays in one piece: when space runs out, the row moves the
    // whole label down instead of breaking its text.
    parts.sent = plain(QStringLiteral("Sent Date: ") + PartnerTransferModel::moment(t.created_at),
                       Text::bodySmall, times, false);
    parts.sent->setObjectName(QStringLiteral("detail_sent"));
    times->addWidget(parts.sent);
    parts.responded = plain(QStringLiteral("Responded: ") + PartnerTransferModel::moment(t.responded_at),
                            Text::bodySmall, times, false);
    parts.responded->setObjectName(QStringLiteral("detail_responded"));
    colour(parts.responded, theme.color(Role::success));
    // The label is always created, so the pointer kept for it is valid, but it is hidden until
    // there is an answer. A stored time of 0 counts as no answer; otherwise it would be shown as a
    // date at the start of the epoch.
    parts.responded->setVisible(t.responded_at && *t.responded_at > 0);
    times->addWidget(parts.responded);
    body->addWidget(times);

    // 2. Product and batch.
    body->addWidget(sectionHeader(QStringLiteral("inventory_2"), QStringLiteral("Product & Batch Telemetry"),
                                  parts.body));
    auto* productRow = new QHBoxLayout;
    productRow->addWidget(plain(t.product_name, Text::titleSmall, parts.body), 1);
    if (present(t.category))
        productRow->addWidget(new Chip(*t.category, theme.color(Role::secondary), parts.body), 0,
                              Qt::AlignTop);
    body->addLayout(productRow);
    // Cells flow in the order they are added, so an optional cell that is left out leaves no gap:
    // the next one moves up into its place.
    auto* grid = new WrapRow(16, 10, parts.body);
    grid->setObjectName(QStringLiteral("detail_grid"));
    grid->addWidget(gridCell(QStringLiteral("SKU"), t.product_sku, std::nullopt, grid));
    grid->addWidget(gridCell(QStringLiteral("Batch Number"), t.batch_number, std::nullopt, grid));
    grid->addWidget(gridCell(QStringLiteral("Quantity"), PartnerTransferModel::quantityText(t),
                             theme.color(Role::primaryText), grid));
    // The default replaces an absent unit only; a unit that is stored is shown as it is.
    grid->addWidget(gridCell(QStringLiteral("Unit of Measure"), t.unit.value_or(QStringLiteral("Piece")),
                             std::nullopt, grid));
    grid->addWidget(gridCell(QStringLiteral("Tax Category"), t.tax_category, std::nullopt, grid));
    if (present(t.hsn_code))
        grid->addWidget(gridCell(QStringLiteral("HSN Code"), *t.hsn_code, std::nullopt, grid));
    // The GST rate is shown even at 0, as 0.0%, since a zero rate is information too; 18 reads as
    // 18.0%. The cess cell below appears only above 0.
    grid->addWidget(gridCell(QStringLiteral("GST Rate"),
                             NumberFormat::fixed(t.gst_rate, 1) + QLatin1Char('%'), std::nullopt, grid));
    if (t.cess_rate > 0)
        grid->addWidget(gridCell(QStringLiteral("Cess Rate"),
                                 NumberFormat::fixed(t.cess_rate, 1) + QLatin1Char('%'), std::nullopt, grid));
    if (present(t.manufacture_date))
        grid->addWidget(gridCell(QStringLiteral("Mfg Date"), *t.manufacture_date, std::nullopt, grid));
    if (present(t.expiry_date))
        grid->addWidget(gridCell(QStringLiteral("Expiry Date"), *t.expiry_date, kOrange, grid));
    body->addWidget(grid);

    // 3. Money, as stored: no fallback for a suggested price of 0.
    body->addWidget(
        sectionHeader(QStringLiteral("payments"), QStringLiteral("Financial Valuation"), parts.body));
    // Rows are created first, in display order, and filled by key further down. A new row
    // therefore needs its addRow at the right place and the same key in setText.
    parts.money = new AmountRows(parts.body);
    parts.money->addRow(QStringLiteral("cost"), QStringLiteral("Transfer Cost / Unit"));
    parts.money->addRow(QStringLiteral("selling"), QStringLiteral("Suggested Selling / Unit"));
    parts.money->addRow(QStringLiteral("mrp"), QStringLiteral("MRP / Unit"));
    parts.money->addDivider();
    parts.money->addRow(QStringLiteral("total"), QStringLiteral("Total Transfer Cost Valuation"),
                        AmountRows::Style::total);
    parts.money->addRow(QStringLiteral("retail"), QStringLiteral("Potential Retail Valuation"));
    // Captures the symbol by reference, which holds because the lambda is used only within this
    // function.
    const auto money = [&symbol](double amount) { return symbol + NumberFormat::money(amount); };
    parts.money->setText(QStringLiteral("cost"), money(t.transfer_cost_price));
    parts.money->setText(QStringLiteral("selling"), money(t.suggested_selling_price));
    // An MRP that is absent or 0 hides its row instead of showing a price of zero.
    const bool hasMrp = t.mrp && *t.mrp > 0;
    parts.money->setText(QStringLiteral("mrp"), hasMrp ? money(*t.mrp) : QString());
    parts.money->setRowVisible(QStringLiteral("mrp"), hasMrp);
    // For 12 units at a cost of 80 and a suggested price of 95, the total is 960 and the retail
    // value 1140. With a suggested price of 0 the retail value is 0, unlike the accept dialog,
    // where the cost price steps in.
    parts.money->setText(QStringLiteral("total"), money(t.quantity * t.transfer_cost_price));
    parts.money->setText(QStringLiteral("retail"), money(t.quantity * t.suggested_selling_price));
    parts.money->setTone(QStringLiteral("retail"), CellTone::primary);
    body->addWidget(parts.money);

    // 4. The stock came back.
    if (t.isRejected()) {
        body->addWidget(
            sectionHeader(QStringLiteral("cancel"), QStringLiteral("Rejection Notice"), parts.body));
        auto* notice = new NoticeBox(NoticeBox::TextStyle::body, parts.body);
        notice->setObjectName(QStringLiteral("detail_rejection"));
        notice->setAccent(theme.color(Role::error));
        notice->setIcon(QStringLiteral("restore"));
        notice->setCaption(QStringLiteral("Stock Restored to Local Inventory"));
        // The status alone selects this text; the stock itself is given back by
        // PartnerRepository::restoreRejectedTransfer during a pull. The quantity has one decimal,
        // so 12 with the unit Piece reads as "12.0 Piece", and an absent unit as "units".
        QString text = QStringLiteral("The partner store declined this transfer. The full quantity (") +
                       NumberFormat::fixed(t.quantity, 1) + QLatin1Char(' ') +
                       t.unit.value_or(QStringLiteral("units")) +
                       QStringLiteral(") was automatically restored to your source batch.");
        if (present(t.rejection_reason))
            text += QStringLiteral("\nReason: ") + *t.rejection_reason;
        // Set once the reason has been added on a line of its own; without a reason the notice
        // ends after the first paragraph.
        notice->setText(text);
        body->addWidget(notice);
    }

    // 5. The sender's note.
    if (present(t.notes)) {
        body->addWidget(
            sectionHeader(QStringLiteral("sticky_note_2"), QStringLiteral("Transfer Notes"), parts.body));
        auto* notes = new NoticeBox(NoticeBox::TextStyle::body, parts.body);
        notes->setObjectName(QStringLiteral("detail_notes"));
        notes->setAccent(theme.color(Role::secondary));
        notes->setIcon(QStringLiteral("notes"));
        notes->setText(*t.notes);
        // Starts from the label's current font, so the size and family chosen by the notice box
        // remain and only the slant changes.
        QFont italic = notes->textLabel()->font();
        italic.setItalic(true);
        notes->textLabel()->setFont(italic);
        body->addWidget(notes);
    }
    // Takes up the spare height, so a short record stays together at the top instead of having its
    // sections spread apart.
    body->addStretch();
    return parts;
}

// The arguments of a delegated constructor are evaluated before any base is constructed, which is
// what lets makeParts finish the widgets in time.
PartnerStockDetailDialog::PartnerStockDetailDialog(const QString& currencySymbol,
                                                   const PartnerTransfer& transfer, QWidget* parent)
    : PartnerStockDetailDialog(makeParts(currencySymbol, transfer), parent) {}

// Of the parts, the pointers to the dates, the money rows and the close icon are kept as members;
// the Close button is needed only here, for the row of buttons and its connection.
PartnerStockDetailDialog::PartnerStockDetailDialog(const Parts& parts, QWidget* parent)
    : ResponsiveDialog(parts.header, parts.body, {parts.close}, 580, parent), _sent(parts.sent),
      _responded(parts.responded), _money(parts.money), _closeIcon(parts.closeIcon) {
    setObjectName(QStringLiteral("partner_stock_detail_dialog"));
    setWindowTitle(QStringLiteral("Stock Transfer Record"));
    // The icon ends the dialog as rejected and the button as accepted. The result codes differ,
    // but there is nothing to save in either case.
    connect(_closeIcon, &QToolButton::clicked, this, &QDialog::reject);
    connect(parts.close, &QPushButton::clicked, this, &QDialog::accept);
}

// The base class goes first so that a limit it sets is already in place. Taking the smaller value
// can then only lower it: 900 becomes 720, while 600 on a small screen stays 600. Showing the
// dialog again repeats this without further effect.
void PartnerStockDetailDialog::showEvent(QShowEvent* event) {
    ResponsiveDialog::showEvent(event);
    setMaximumHeight(qMin(maximumHeight(), kMaxHeight));
}
