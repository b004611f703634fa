/*
 * Shows a card describing the current catalogue report, with a button that leads to another
 * screen. A fixed table maps report ids to a button label and a route, and both static lookups
 * read it, each with its own fallback for an id that is not listed. The constructor builds the
 * card and ends with refresh(), which copies the provider's current item into the labels. The
 * button looks up its route only when it is clicked, so refresh() must follow each change of
 * report to keep the label in step with the route.
 */
#include "features/reports/presentation/widgets/non_gst_report_placeholder.h"

#include "core/providers/navigation_provider.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/button_text.h"
#include "features/reports/presentation/providers/reports_provider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// One row of the lookup table: the reports in ids share the same button label and the same route.
struct Destination {
    QStringList ids;
    QString label;
    QString route;
};

// The outstanding balances of customers and suppliers are kept on the dues screen.
const QList<Destination>& destinations() {
    // Built on the first call and kept for the life of the program, which is why destinationOf()
    // may hand out pointers into it. For example, "stock_movement" is in the second entry, so its
    // button reads "Open Inventory & Stock Management" and leads to "/inventory". The two
    // outstanding reports share a route but need separate entries because their labels differ.
    static const QList<Destination> list{
        {{QStringLiteral("sales_summary"), QStringLiteral("sales_register"),
          QStringLiteral("product_profitability")},
         QStringLiteral("Open Sales History & Invoices"),
         QStringLiteral("/sales")},
        {{QStringLiteral("current_stock"), QStringLiteral("low_stock"), QStringLiteral("stock_movement"),
          QStringLiteral("expiry")},
         QStringLiteral("Open Inventory & Stock Management"),
         QStringLiteral("/inventory")},
        {{QStringLiteral("purchase_register")},
         QStringLiteral("Open Purchases Management"),
         QStringLiteral("/purchases")},
        {{QStringLiteral("customer_outstanding")},
         QStringLiteral("Open Customer Balances"),
         QStringLiteral("/dues")},
        {{QStringLiteral("supplier_outstanding")},
         QStringLiteral("Open Supplier Payables"),
         QStringLiteral("/dues")},
        {{QStringLiteral("profit_and_loss")},
         QStringLiteral("Open Financial Ledgers"),
         QStringLiteral("/ledger")},
    };
    return list;
}

// The entries are searched in order and the first one holding the id wins, so an id should stand
// in one entry only. The result is null for an unlisted id, and callers must check for that.
const Destination* destinationOf(const QString& reportId) {
    for (const Destination& d : destinations())
        if (d.ids.contains(reportId))
            return &d;
    return nullptr;
}

// Plain text keeps Qt from reading markup in the catalogue's words, and word wrap lets long
// descriptions fit the limited width of the card.
QLabel* plainLabel(QWidget* parent, AppTheme::TextRole role) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setFont(AppTheme::current().textStyle(role).font());
    return label;
}
} // namespace

// An id without an entry still gets a usable caption, "Open Module", which pairs with the "/"
// route below.
QString NonGstReportPlaceholder::buttonLabel(const QString& reportId) {
    const Destination* d = destinationOf(reportId);
    return d ? d->label : QStringLiteral("Open Module");
}

// Must use the same lookup as buttonLabel(), so that the caption and the place the button leads to
// come from one entry.
QString NonGstReportPlaceholder::destinationRoute(const QString& reportId) {
    const Destination* d = destinationOf(reportId);
    return d ? d->route : QStringLiteral("/");
}

// The provider and the navigation are kept as references and used on later clicks and refreshes,
// so both must outlive this widget.
NonGstReportPlaceholder::NonGstReportPlaceholder(ReportsProvider& reports, NavigationProvider& navigation,
                                                 QWidget* parent)
    : QWidget(parent), _reports(reports), _navigation(navigation) {
    const AppTheme theme = AppTheme::current();
    auto* card = new QFrame;
    card->setProperty("card", true);
    card->setMaximumWidth(520);
    _icon = AppIcons::label(QStringLiteral("assessment"), 32, theme.color(AppTheme::ColorRole::primaryText),
                            card);
    _icon->setFixedSize(64, 64);
    _icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 16px;")
                             .arg(AppTheme::css(theme.color(AppTheme::ColorRole::primary), 0.12)));
    _group = plainLabel(card, AppTheme::TextRole::labelSmall);
    _title = plainLabel(card, AppTheme::TextRole::headlineSmall);
    _description = plainLabel(card, AppTheme::TextRole::bodyMedium);
    _description->setForegroundRole(QPalette::PlaceholderText);
    auto* info =
        new QLabel(QStringLiteral("This report is part of the ERP suite and is actively serviced through the "
                                  "corresponding module."),
                   card);
    info->setTextFormat(Qt::PlainText);
    info->setWordWrap(true);
    auto* infoPanel = new QFrame(card);
    infoPanel->setObjectName(QStringLiteral("placeholderInfo"));
    // The selector names the panel itself, so the background and rounded corners are not passed on
    // to the icon and the text inside it.
    infoPanel->setStyleSheet(QStringLiteral("#placeholderInfo { background: %1; border-radius: 8px; }")
                                 .arg(AppTheme::css(theme.color(AppTheme::ColorRole::primary), 0.08)));
    auto* infoRow = new QHBoxLayout(infoPanel);
    infoRow->addWidget(AppIcons::label(QStringLiteral("info_outline"), 18,
                                       theme.color(AppTheme::ColorRole::primaryText), infoPanel),
                       0, Qt::AlignTop);
    infoRow->addWidget(info, 1);
    _open = new QPushButton(card);
    _open->setIcon(AppIcons::icon(QStringLiteral("arrow_forward"), Qt::white, 18));
    // The report is read from the provider at the time of the click, not captured when the button
    // is built, so one connection serves whichever report is current.
    connect(_open, &QPushButton::clicked, this,
            [this] { _navigation.navigateTo(destinationRoute(_reports.currentReportItem().id)); });

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(_icon, 0, Qt::AlignHCenter);
    column->addWidget(_group, 0, Qt::AlignHCenter);
    column->addWidget(_title);
    column->addWidget(_description);
    column->addWidget(infoPanel);
    column->addWidget(_open, 0, Qt::AlignHCenter);

    // The card alone has a stretch factor, so it takes the width first, up to its maximum of 520,
    // and the two stretches share what is left. In a row 900 wide that leaves 190 on either side;
    // in a row 400 wide the card fills it all.
    auto* centre = new QWidget;
    auto* centring = new QHBoxLayout(centre);
    centring->addStretch();
    centring->addWidget(card, 1);
    centring->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(centre);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->addWidget(scroll);
    // Comes last because refresh() writes to the labels and the button, which must all exist by
    // then.
    refresh();
}

void NonGstReportPlaceholder::refresh() {
    const ReportItem& item = _reports.currentReportItem();
    _icon->setText(item.icon);
    _group->setText(item.group.toUpper());
    _title->setText(item.title);
    _description->setText(item.description);
    // Button text treats "&" as a shortcut mark, and labels such as "Open Sales History &
    // Invoices" contain one, so the label goes through ButtonText::literal first.
    _open->setText(ButtonText::literal(buttonLabel(item.id)));
}
