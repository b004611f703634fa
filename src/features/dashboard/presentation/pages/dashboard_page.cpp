/*
 * Builds the dashboard's widgets once and afterwards only changes their contents. A change in the
 * provider or the settings leads to render, which picks one face of the stack and, when there are
 * figures, passes them through showMetrics to the tiles and the two list cards. Labels made by the
 * page's helpers are recorded with their look, so applyTheme can draw them again when the theme
 * changes. Resizing goes a separate way, through applyWidth, and touches neither figures nor
 * colours.
 */
#include "features/dashboard/presentation/pages/dashboard_page.h"

#include "core/providers/business_data_hub.h"
#include "core/providers/navigation_provider.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/utils/number_format.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/circular_progress.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/pull_to_refresh_area.h"
#include "core/widgets/wrap_row.h"
#include "features/dashboard/presentation/providers/dashboard_provider.h"
#include "features/dashboard/presentation/widgets/dashboard_tile.h"
#include "features/dashboard/presentation/widgets/dashboard_tile_grid.h"
#include "features/sync/presentation/widgets/first_sync_line.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using Role = AppTheme::ColorRole;
using Text = AppTheme::TextRole;

// These two colours are fixed, so they are the same in the light and the dark theme.
const QColor kGreen(0xFF10B981);
const QColor kSlate(0xFF94A3B8);

// Stock and quantities are doubles but appear without decimals, so a fraction is not visible on
// the page.
QString whole(double value) {
    return NumberFormat::fixed(value, 0);
}
} // namespace

// The stack is created in the initializer list because the build methods use it as the parent of
// the faces.
DashboardPage::DashboardPage(QWidget* parent)
    : QWidget(parent), _dashboard(StateHolderRegistry::current().get<DashboardProvider>()),
      _settings(StateHolderRegistry::current().get<SettingsProvider>()),
      _navigation(StateHolderRegistry::current().get<NavigationProvider>()),
      _faces(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("dashboard_page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new FirstSyncLine(this));
    layout->addWidget(_faces, 1);
    _loading = buildLoading();
    // The text stays empty until render copies the provider's message into it.
    _error = centredText(QString(), Role::error, _faces);
    _error->setObjectName(QStringLiteral("dashboard_error"));
    _empty = centredText(QStringLiteral("No dashboard analytics available."), Role::secondary, _faces);
    _empty->setObjectName(QStringLiteral("dashboard_empty"));
    _content = buildContent();
    // The casts give the braced list one element type; a mix of QWidget, QLabel and
    // PullToRefreshArea pointers could not be deduced.
    for (QWidget* face : {_loading, static_cast<QWidget*>(_error), static_cast<QWidget*>(_empty),
                          static_cast<QWidget*>(_content)})
        _faces->addWidget(face);
    // This must follow buildContent, because applyTheme uses the scroll area, its content widget
    // and the refresh button without a null check.
    applyTheme(AppTheme::of(this));

    connect(&_dashboard, &DashboardProvider::changed, this, &DashboardPage::render);
    // The figures are read again each time the page is shown, after its first frame.
    BusinessDataHub::instance().showsHolder(this, &_dashboard, BusinessDataHub::OnShow::always);
    // Amounts carry the currency symbol, so a settings change formats the figures already loaded
    // again, without a new query.
    connect(&_settings, &SettingsProvider::changed, this, &DashboardPage::render);
    // The first face comes from the state the provider has now, without waiting for its next
    // signal.
    render();
}

// The symbol is read at each call and not kept, so rendering again is enough to show a new one.
QString DashboardPage::money(double amount) const {
    return NumberFormat::currency(_settings.currencySymbol(), amount);
}

// Plain text keeps product data or an error message that contains markup from being interpreted as
// rich text. The label is also recorded for later theme changes.
QLabel* DashboardPage::label(const QString& text, const Look& look, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    keepStyled(label, look);
    return label;
}

// It starts empty and gets its text through setFullText once a row is filled.
ElidedLabel* DashboardPage::elidedLabel(const Look& look, QWidget* parent) {
    auto* label = new ElidedLabel(QString(), parent);
    keepStyled(label, look);
    return label;
}

// Entries hold raw pointers and are never removed, so a recorded label must live as long as the
// page. This is one reason why surplus list rows are hidden and not deleted.
void DashboardPage::keepStyled(QLabel* label, const Look& look) {
    _labels.append({label, look});
    styleLabel(label, look, AppTheme::of(this));
}

// The colour is chosen in order: the theme role if there is one, then a valid fixed colour,
// otherwise the colour of the text style. A weight of 0 keeps the weight of the text style.
void DashboardPage::styleLabel(QLabel* label, const Look& look, const AppTheme& theme) {
    AppTheme::TextStyle style = theme.textStyle(look.text);
    if (look.role)
        style.color = theme.color(*look.role);
    else if (look.fixed.isValid())
        style.color = look.fixed;
    if (look.weight)
        style.weight = look.weight;
    label->setFont(style.font());
    // A pill takes its background from the label's own final colour at 0.12 opacity, so the tint
    // follows the text colour through a theme change.
    const QString background =
        look.pill.isEmpty() ? QStringLiteral("transparent") : AppTheme::css(style.color, 0.12);
    // The pill rules come last in the sheet; when there are none, trimming removes the space left
    // before them.
    label->setStyleSheet(QStringLiteral("color: %1; background: %2; border: none; %3")
                             .arg(AppTheme::css(style.color), background, look.pill)
                             .trimmed());
}

// Word wrap lets a long error message grow downwards and not widen the page.
QLabel* DashboardPage::centredText(const QString& text, Role color, QWidget* parent) {
    QLabel* centred = label(text, {Text::bodyLarge, color}, parent);
    centred->setAlignment(Qt::AlignCenter);
    centred->setWordWrap(true);
    return centred;
}

// The order of the tests sets the priority: a running load hides an earlier error or earlier
// figures, and an error hides figures that may still be held. The metrics are dereferenced only in
// the last branch, after the test that they exist.
void DashboardPage::render() {
    if (_dashboard.isLoading()) {
        _faces->setCurrentWidget(_loading);
    } else if (_dashboard.errorMessage()) {
        _error->setText(*_dashboard.errorMessage());
        _faces->setCurrentWidget(_error);
    } else if (!_dashboard.metrics()) {
        _faces->setCurrentWidget(_empty);
    } else {
        // The values are set before the face is switched, so old figures are not brought to the
        // front first.
        showMetrics(*_dashboard.metrics());
        _faces->setCurrentWidget(_content);
    }
}

void DashboardPage::showMetrics(const DashboardMetrics& metrics) {
    // The order must match the tile table in buildContent, because values and tiles are paired by
    // index. The last value joins two counts: 120 customers and 45 products give "120 / 45".
    const QStringList values = {money(metrics.monthSales), money(metrics.monthPurchases),
                                money(metrics.stockValue),
                                QString::number(metrics.customerCount) + QStringLiteral(" / ") +
                                    QString::number(metrics.productCount)};
    // value(i) returns an empty string when a tile has no matching entry, where operator[] would
    // be out of range.
    for (int i = 0; i < _tileList.size(); ++i)
        _tileList[i]->setValue(values.value(i));
    showLowStock(metrics.lowStockProducts);
    showTopSelling(metrics.topSellingProducts);
}

QWidget* DashboardPage::buildLoading() {
    auto* box = new QWidget(_faces);
    box->setObjectName(QStringLiteral("dashboard_loading"));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(new CircularProgress(36, box), 0, Qt::AlignCenter);
    return box;
}

PullToRefreshArea* DashboardPage::buildContent() {
    auto* scroll = new PullToRefreshArea(_faces);
    scroll->setObjectName(QStringLiteral("dashboard_content"));
    // Pulling down asks for the same refresh as the header button.
    connect(scroll, &PullToRefreshArea::refreshRequested, this, [this] { _dashboard.refreshMetrics(); });
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With a resizable widget and no horizontal bar, content wider than the viewport could not be
    // scrolled to, so the parts inside must wrap, elide or stack.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    // Kept as a member because applyTheme sets the page background on it by its object name.
    _scrollContent = new QWidget(scroll);
    _scrollContent->setObjectName(QStringLiteral("dashboard_scroll_content"));
    auto* column = new QVBoxLayout(_scrollContent);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(20);

    column->addWidget(buildHeader(_scrollContent));

    _tiles = new DashboardTileGrid(_scrollContent);
    _tiles->setObjectName(QStringLiteral("dashboard_tiles"));
    // The order of this table is the order on screen and also the index that showMetrics uses, so
    // a tile added or moved here needs the same change there.
    const struct {
        const char* title;
        const char* icon;
        QRgb accent;
    } tiles[] = {{"Monthly Sales Revenue", "trending_up", 0xFF10B981},
                 {"Monthly Purchases", "shopping_bag", 0xFF3B82F6},
                 {"Stock Valuation", "warehouse", 0xFF8B5CF6},
                 {"Customers / Products", "people", 0xFFF59E0B}};
    for (const auto& tile : tiles) {
        auto* made = new DashboardTile(QString::fromUtf8(tile.title), QString(), QString::fromUtf8(tile.icon),
                                       QColor::fromRgba(tile.accent), _tiles);
        // The value is empty until the first figures arrive.
        _tileList.append(made);
        _tiles->addTile(made);
    }
    column->addWidget(_tiles);

    column->addWidget(
        label(QStringLiteral("Quick Operational Actions"), {Text::titleMedium}, _scrollContent));
    column->addWidget(buildQuickActions(_scrollContent));

    auto* lists = new QWidget(_scrollContent);
    lists->setObjectName(QStringLiteral("dashboard_lists"));
    // The lists start stacked; applyWidth turns the direction once the page has a width.
    _lists = new QBoxLayout(QBoxLayout::TopToBottom, lists);
    _lists->setContentsMargins(0, 0, 0, 0);
    _lists->setSpacing(16);
    // Equal stretch shares the width evenly when the cards stand side by side, and the top
    // alignment keeps the shorter card from growing to the height of the longer one.
    _lists->addWidget(buildLowStockCard(lists), 1, Qt::AlignTop);
    _lists->addWidget(buildTopSellingCard(lists), 1, Qt::AlignTop);
    column->addWidget(lists);
    // Takes up spare height, so the sections stay together at the top of a tall window.
    column->addStretch();

    // The content gets its layout before it is handed over, as QScrollArea requires.
    scroll->setWidget(_scrollContent);
    return scroll;
}

QWidget* DashboardPage::buildHeader(QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(label(QStringLiteral("Business Overview"), {Text::headlineMedium}, header));
    texts->addWidget(
        label(QStringLiteral("Real-time metrics and operational analytics"), {Text::bodySmall}, header));
    // The stretch gives the texts all free width and so holds the refresh button at the right
    // edge.
    row->addLayout(texts, 1);
    // The icon is missing here because its colour depends on the theme; applyTheme sets it.
    _refresh = new QToolButton(header);
    _refresh->setObjectName(QStringLiteral("dashboard_refresh"));
    _refresh->setToolTip(QStringLiteral("Refresh Dashboard"));
    _refresh->setIconSize(QSize(22, 22));
    _refresh->setAutoRaise(true);
    connect(_refresh, &QToolButton::clicked, this, [this] { _dashboard.refreshMetrics(); });
    row->addWidget(_refresh, 0, Qt::AlignTop);
    return header;
}

QWidget* DashboardPage::buildQuickActions(QWidget* parent) {
    auto* row = new WrapRow(parent);
    row->setObjectName(QStringLiteral("dashboard_quick_actions"));
    struct Action {
        QString label;
        QString icon;
        QString route;
        bool primary;
    };
    // The primary flag decides two things: the button's variant below and the colour role of its
    // icon in applyTheme.
    const QList<Action> actions = {
        {QStringLiteral("Open POS Terminal"), QStringLiteral("point_of_sale"), QStringLiteral("/pos"), true},
        {QStringLiteral("Record Purchase Bill"), QStringLiteral("shopping_cart"),
         QStringLiteral("/purchases"), false},
        {QStringLiteral("Manage Products"), QStringLiteral("inventory_2"), QStringLiteral("/products"),
         false},
        {QStringLiteral("Adjust Stock"), QStringLiteral("tune"), QStringLiteral("/inventory"), false},
    };
    for (const Action& action : actions) {
        auto* button = new QPushButton(action.label, row);
        // mid(1) drops the leading slash, so "/pos" gives "quick_action_pos".
        button->setObjectName(QStringLiteral("quick_action_") + action.route.mid(1));
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(QSize(18, 18));
        if (!action.primary)
            button->setProperty("variant", QStringLiteral("outlined"));
        // Straight to the route: this is not the shell's navigate, which would also close the sidebar.
        connect(button, &QPushButton::clicked, this,
                [this, route = action.route] { _navigation.navigateTo(route); });
        row->addWidget(button);
        // The icon name is kept beside the button so that applyTheme can make the icon again in
        // the new theme's colour.
        _actions.append({button, action.icon, action.primary});
    }
    return row;
}

// Makes the frame and title that both list cards share and returns the layouts, so the caller can
// add to the heading or below it.
DashboardPage::ListCard DashboardPage::buildListCard(const QString& objectName, const QString& icon,
                                                     const QString& title, QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setObjectName(objectName);
    card->setProperty("card", true);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    // This icon has a fixed colour and is not recorded, so a theme change leaves it as it is.
    heading->addWidget(AppIcons::label(icon, 20, QColor(0xFFF59E0B), card));
    // The title takes the free width, which moves anything added to the heading later to the right
    // edge.
    heading->addWidget(label(title, {Text::titleMedium}, card), 1);
    column->addLayout(heading);
    return {card, heading, column};
}

QWidget* DashboardPage::buildLowStockCard(QWidget* parent) {
    const auto [card, heading, column] =
        buildListCard(QStringLiteral("low_stock_card"), QStringLiteral("warning_amber"),
                      QStringLiteral("Low Stock Alerts"), parent);
    // The empty fixed colour and weight 0 are placeholders that reach the last argument, whose
    // rules make this label a pill in the error colour.
    _lowStockCount = label(
        QString(),
        {Text::labelMedium, Role::error, {}, 0, QStringLiteral("border-radius: 8px; padding: 2px 8px;")},
        card);
    _lowStockCount->setObjectName(QStringLiteral("low_stock_count"));
    heading->addWidget(_lowStockCount);
    // This text stays in the column above the rows; showLowStock shows it only when there are no
    // products.
    _lowStockNone = centredText(QStringLiteral("All stock levels are healthy! 👍"), Role::secondary, card);
    _lowStockNone->setObjectName(QStringLiteral("low_stock_none"));
    column->addWidget(_lowStockNone);
    // Remembered because rows are added to the card later, as the figures come in.
    _lowStockColumn = column;
    return card;
}

QWidget* DashboardPage::buildTopSellingCard(QWidget* parent) {
    const auto [card, heading, column] =
        buildListCard(QStringLiteral("top_selling_card"), QStringLiteral("star"),
                      QStringLiteral("Top Selling Products"), parent);
    _topSellingNone = centredText(QStringLiteral("No sales data recorded yet."), Role::secondary, card);
    _topSellingNone->setObjectName(QStringLiteral("top_selling_none"));
    column->addWidget(_topSellingNone);
    _topSellingColumn = column;
    return card;
}

// Works in two passes: first it makes the rows still missing, then it fills or hides every row.
// Going from 3 products to 10 makes 7 rows; going on to 4 makes none and hides 6.
void DashboardPage::showLowStock(const QList<LowStockProductInfo>& products) {
    // Counts the products passed in, which the repository's query limits to ten.
    _lowStockCount->setText(QString::number(products.size()) + QStringLiteral(" Items"));
    _lowStockNone->setVisible(products.isEmpty());
    // Rows are made as the list first needs them and kept; a shorter list hides the rest.
    QWidget* card = _lowStockNone->parentWidget();
    while (_lowStockRows.size() < products.size()) {
        auto* row = new QWidget(card);
        row->setObjectName(QStringLiteral("low_stock_row"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 6, 0, 6);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        ElidedLabel* name = elidedLabel({Text::bodyMedium, {}, {}, 700}, row);
        names->addWidget(name);
        ElidedLabel* sku = elidedLabel({Text::bodySmall}, row);
        names->addWidget(sku);
        line->addLayout(names, 1);
        auto* figures = new QVBoxLayout;
        figures->setSpacing(2);
        QLabel* stock = label(QString(), {Text::bodyMedium, Role::error, {}, 700}, row);
        stock->setAlignment(Qt::AlignRight);
        figures->addWidget(stock);
        QLabel* minimum = label(QString(), {Text::bodySmall, {}, kSlate}, row);
        minimum->setAlignment(Qt::AlignRight);
        figures->addWidget(minimum);
        line->addLayout(figures);
        // Adding at the end keeps the layout order equal to the order in _lowStockRows, so row i
        // shows product i.
        _lowStockColumn->addWidget(row);
        // The struct is filled by position; name and sku share a type, as do stock and minimum, so
        // the order here must follow the declaration.
        _lowStockRows.append({row, name, sku, stock, minimum});
    }
    // The loop runs over the rows and not the products, so that rows left from a longer list are
    // hidden. The check before products[i] keeps the index in range.
    for (int i = 0; i < _lowStockRows.size(); ++i) {
        const LowStockRow& row = _lowStockRows[i];
        row.row->setVisible(i < products.size());
        if (i >= products.size())
            continue;
        const LowStockProductInfo& product = products[i];
        row.name->setFullText(product.name);
        row.sku->setFullText(QStringLiteral("SKU: ") + product.sku);
        row.stock->setText(QStringLiteral("Stock: ") + whole(product.total_stock));
        row.minimum->setText(QStringLiteral("Min: ") + whole(product.min_stock_level));
    }
}

// Rows are kept and reused as in showLowStock, so repeated refreshes do not add widgets once the
// longest list has been shown.
void DashboardPage::showTopSelling(const QList<TopSellingProductInfo>& products) {
    _topSellingNone->setVisible(products.isEmpty());
    QWidget* card = _topSellingNone->parentWidget();
    while (_topSellingRows.size() < products.size()) {
        auto* row = new QWidget(card);
        row->setObjectName(QStringLiteral("top_selling_row"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 6, 0, 6);
        line->setSpacing(12);
        // A radius of 16 on the fixed 32 by 32 size below makes the tinted background a circle;
        // the two numbers must change together.
        QLabel* rank =
            label(QString(),
                  {Text::labelMedium, Role::primaryText, {}, 0, QStringLiteral("border-radius: 16px;")}, row);
        rank->setAlignment(Qt::AlignCenter);
        rank->setFixedSize(32, 32);
        line->addWidget(rank);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        ElidedLabel* name = elidedLabel({Text::bodyMedium, {}, {}, 700}, row);
        names->addWidget(name);
        QLabel* quantity = label(QString(), {Text::bodySmall}, row);
        names->addWidget(quantity);
        line->addLayout(names, 1);
        QLabel* revenue = label(QString(), {Text::bodyMedium, {}, kGreen, 700}, row);
        line->addWidget(revenue);
        _topSellingColumn->addWidget(row);
        _topSellingRows.append({row, rank, name, quantity, revenue});
    }
    for (int i = 0; i < _topSellingRows.size(); ++i) {
        const TopSellingRow& row = _topSellingRows[i];
        row.row->setVisible(i < products.size());
        if (i >= products.size())
            continue;
        const TopSellingProductInfo& product = products[i];
        // The rank is the position in the list, so index 0 shows "#1"; it relies on the query
        // sorting by quantity sold, highest first.
        row.rank->setText(QStringLiteral("#") + QString::number(i + 1));
        row.name->setFullText(product.name);
        row.quantity->setText(QStringLiteral("Qty Sold: ") + whole(product.totalQuantity));
        // Formatted on each pass, so a new currency symbol reaches the rows that already exist.
        row.revenue->setText(money(product.totalRevenue));
    }
}

// Restyles the recorded labels and everything that takes a theme colour outside them: the page
// background, the scroll bar and the icons. Widgets that get a theme colour in another way must be
// added here, or they keep the old one.
void DashboardPage::applyTheme(const AppTheme& theme) {
    _dark = theme.isDark();
    // as_const keeps the loop from detaching the implicitly shared list.
    for (const StyledLabel& styled : std::as_const(_labels))
        styleLabel(styled.label, styled.look, theme);
    // The id selector limits the background to this widget; a rule without it would pass down to
    // the child widgets.
    _scrollContent->setStyleSheet(QStringLiteral("#dashboard_scroll_content { background: %1; }")
                                      .arg(AppTheme::css(theme.color(Role::pageBackground))));
    // The line and page rules remove the arrow buttons and the track pattern, which leaves only
    // the rounded handle, drawn in the divider colour.
    _content->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: 8px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 4px; min-height: 24px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(AppTheme::css(theme.color(Role::divider))));
    // An icon is made in one colour, so a new theme needs a new icon and not just a repaint.
    _refresh->setIcon(AppIcons::icon(QStringLiteral("refresh"), theme.color(Role::primaryText), 22));
    for (const ActionButton& action : std::as_const(_actions))
        action.button->setIcon(
            AppIcons::icon(action.icon, theme.color(action.primary ? Role::onPrimary : Role::onSurface), 18));
}

void DashboardPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // _dark holds the mode the page was last drawn in; applyTheme updates it, ready for the next
    // comparison.
    if (AppTheme::followsChange(event, _dark))
        applyTheme(AppTheme::current());
}

void DashboardPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth();
}

// Both decisions use the width of the whole page, not of the scrolled content inside its margins.
// At 899 the lists are stacked, at 900 they stand side by side.
void DashboardPage::applyWidth() {
    _tiles->setPageWidth(width());
    _lists->setDirection(listsSideBySide(width()) ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}
