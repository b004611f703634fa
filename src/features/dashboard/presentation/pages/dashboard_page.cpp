#include "features/dashboard/presentation/pages/dashboard_page.h"

#include "core/providers/business_data_hub.h"
#include "core/providers/navigation_provider.h"
#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/circular_progress.h"
#include "core/widgets/pull_to_refresh_area.h"
#include "core/widgets/wrap_row.h"
#include "features/dashboard/presentation/providers/dashboard_provider.h"
#include "features/dashboard/presentation/widgets/dashboard_tile.h"
#include "features/dashboard/presentation/widgets/dashboard_tile_grid.h"
#include "features/settings/presentation/providers/settings_provider.h"
#include "features/sync/presentation/widgets/first_sync_line.h"
#include "navigation/state_holder_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using Role = AppTheme::ColorRole;
using Text = AppTheme::TextRole;

QLabel* plainLabel(const QString& text, const AppTheme::TextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font());
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; border: none;").arg(AppTheme::css(style.color)));
    return label;
}

AppTheme::TextStyle withColor(AppTheme::TextStyle style, const QColor& color) {
    style.color = color;
    return style;
}

QString whole(double value) {
    return NumberFormat::fixed(value, 0);
}
} // namespace

DashboardPage::DashboardPage(QWidget* parent)
    : QWidget(parent), _dashboard(StateHolderRegistry::current().get<DashboardProvider>()),
      _settings(StateHolderRegistry::current().get<SettingsProvider>()),
      _navigation(StateHolderRegistry::current().get<NavigationProvider>()), _layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("dashboard_page"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->addWidget(new FirstSyncLine(this));
    connect(&_dashboard, &DashboardProvider::changed, this, &DashboardPage::render);
    // The figures are read again each time the page is shown, after its first frame.
    BusinessDataHub::instance().showsHolder(this, &_dashboard, BusinessDataHub::OnShow::always);
    connect(&_settings, &SettingsProvider::changed, this, &DashboardPage::render);
    render();
}

QString DashboardPage::money(double amount) const {
    return NumberFormat::currency(_settings.currencySymbol(), amount);
}

QWidget* DashboardPage::centredText(const QString& text, const QColor& color) {
    auto* label = plainLabel(text, withColor(AppTheme::of(this).textStyle(Text::bodyLarge), color), this);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

void DashboardPage::render() {
    // The refresh button that started this redraw may be inside the old content: let it finish first.
    if (_body) {
        _body->hide();
        _layout->removeWidget(_body);
        _body->deleteLater();
    }
    _tiles = nullptr;
    _lists = nullptr;
    const AppTheme theme = AppTheme::of(this);
    if (_dashboard.isLoading()) {
        auto* box = new QWidget(this);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->addWidget(new CircularProgress(36, box), 0, Qt::AlignCenter);
        box->setObjectName(QStringLiteral("dashboard_loading"));
        _body = box;
    } else if (_dashboard.errorMessage()) {
        _body = centredText(*_dashboard.errorMessage(), theme.color(Role::error));
        _body->setObjectName(QStringLiteral("dashboard_error"));
    } else if (!_dashboard.metrics()) {
        _body =
            centredText(QStringLiteral("No dashboard analytics available."), theme.color(Role::secondary));
        _body->setObjectName(QStringLiteral("dashboard_empty"));
    } else {
        _body = buildContent(*_dashboard.metrics());
    }
    _layout->addWidget(_body);
    applyWidth();
}

QWidget* DashboardPage::buildContent(const DashboardMetrics& metrics) {
    const AppTheme theme = AppTheme::of(this);
    auto* scroll = new PullToRefreshArea(this);
    scroll->setObjectName(QStringLiteral("dashboard_content"));
    connect(scroll, &PullToRefreshArea::refreshRequested, this, [this] { _dashboard.refreshMetrics(); });
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("dashboard_scroll_content"));
    content->setStyleSheet(QStringLiteral("#dashboard_scroll_content { background: %1; }")
                               .arg(AppTheme::css(theme.color(Role::pageBackground))));
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: 8px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 4px; min-height: 24px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(AppTheme::css(theme.color(Role::divider))));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(20);

    column->addWidget(buildHeader());

    _tiles = new DashboardTileGrid(content);
    _tiles->setObjectName(QStringLiteral("dashboard_tiles"));
    _tiles->addTile(new DashboardTile(QStringLiteral("Monthly Sales Revenue"), money(metrics.monthSales),
                                      QStringLiteral("trending_up"), QColor(0xFF10B981), _tiles));
    _tiles->addTile(new DashboardTile(QStringLiteral("Monthly Purchases"), money(metrics.monthPurchases),
                                      QStringLiteral("shopping_bag"), QColor(0xFF3B82F6), _tiles));
    _tiles->addTile(new DashboardTile(QStringLiteral("Stock Valuation"), money(metrics.stockValue),
                                      QStringLiteral("warehouse"), QColor(0xFF8B5CF6), _tiles));
    _tiles->addTile(new DashboardTile(QStringLiteral("Customers / Products"),
                                      QString::number(metrics.customerCount) + QStringLiteral(" / ") +
                                          QString::number(metrics.productCount),
                                      QStringLiteral("people"), QColor(0xFFF59E0B), _tiles));
    column->addWidget(_tiles);

    column->addWidget(
        plainLabel(QStringLiteral("Quick Operational Actions"), theme.textStyle(Text::titleMedium), content));
    column->addWidget(buildQuickActions());

    auto* lists = new QWidget(content);
    lists->setObjectName(QStringLiteral("dashboard_lists"));
    _lists = new QBoxLayout(QBoxLayout::TopToBottom, lists);
    _lists->setContentsMargins(0, 0, 0, 0);
    _lists->setSpacing(16);
    _lists->addWidget(buildLowStockCard(metrics), 1, Qt::AlignTop);
    _lists->addWidget(buildTopSellingCard(metrics), 1, Qt::AlignTop);
    column->addWidget(lists);
    column->addStretch();

    scroll->setWidget(content);
    return scroll;
}

QWidget* DashboardPage::buildHeader() {
    const AppTheme theme = AppTheme::of(this);
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        plainLabel(QStringLiteral("Business Overview"), theme.textStyle(Text::headlineMedium), header));
    texts->addWidget(plainLabel(QStringLiteral("Real-time metrics and operational analytics"),
                                theme.textStyle(Text::bodySmall), header));
    row->addLayout(texts, 1);
    auto* refresh = new QToolButton(header);
    refresh->setObjectName(QStringLiteral("dashboard_refresh"));
    refresh->setToolTip(QStringLiteral("Refresh Dashboard"));
    refresh->setIcon(AppIcons::icon(QStringLiteral("refresh"), theme.color(Role::primary), 22));
    refresh->setIconSize(QSize(22, 22));
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, this, [this] { _dashboard.refreshMetrics(); });
    row->addWidget(refresh, 0, Qt::AlignTop);
    return header;
}

QWidget* DashboardPage::buildQuickActions() {
    const AppTheme theme = AppTheme::of(this);
    auto* row = new WrapRow(this);
    row->setObjectName(QStringLiteral("dashboard_quick_actions"));
    struct Action {
        QString label;
        QString icon;
        QString route;
        bool primary;
    };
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
        button->setObjectName(QStringLiteral("quick_action_") + action.route.mid(1));
        button->setCursor(Qt::PointingHandCursor);
        const QColor iconColor = action.primary ? theme.color(Role::onPrimary) : theme.color(Role::onSurface);
        button->setIcon(AppIcons::icon(action.icon, iconColor, 18));
        button->setIconSize(QSize(18, 18));
        if (!action.primary)
            button->setProperty("variant", QStringLiteral("outlined"));
        // Straight to the route: this is not the shell's navigate, which would also close the sidebar.
        connect(button, &QPushButton::clicked, this,
                [this, route = action.route] { _navigation.navigateTo(route); });
        row->addWidget(button);
    }
    return row;
}

DashboardPage::ListCard DashboardPage::buildListCard(const QString& objectName, const QString& icon,
                                                     const QString& title) {
    const AppTheme theme = AppTheme::of(this);
    auto* card = new QFrame(this);
    card->setObjectName(objectName);
    card->setProperty("card", true);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(AppIcons::label(icon, 20, QColor(0xFFF59E0B), card));
    heading->addWidget(plainLabel(title, theme.textStyle(Text::titleMedium), card), 1);
    column->addLayout(heading);
    return {card, heading, column};
}

QWidget* DashboardPage::buildLowStockCard(const DashboardMetrics& metrics) {
    const AppTheme theme = AppTheme::of(this);
    const auto [card, heading, column] =
        buildListCard(QStringLiteral("low_stock_card"), QStringLiteral("warning_amber"),
                      QStringLiteral("Low Stock Alerts"));
    const QColor error = theme.color(Role::error);
    auto* tag = plainLabel(QString::number(metrics.lowStockProducts.size()) + QStringLiteral(" Items"),
                           withColor(theme.textStyle(Text::labelMedium), error), card);
    tag->setObjectName(QStringLiteral("low_stock_count"));
    tag->setStyleSheet(
        QStringLiteral("color: %1; background: %2; border: none; border-radius: 8px; padding: 2px 8px;")
            .arg(AppTheme::css(error), AppTheme::css(error, 0.12)));
    heading->addWidget(tag);

    if (metrics.lowStockProducts.isEmpty()) {
        auto* none =
            centredText(QStringLiteral("All stock levels are healthy! 👍"), theme.color(Role::secondary));
        none->setObjectName(QStringLiteral("low_stock_none"));
        column->addWidget(none);
        return card;
    }
    for (const LowStockProductInfo& product : metrics.lowStockProducts) {
        auto* row = new QWidget(card);
        row->setObjectName(QStringLiteral("low_stock_row"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 6, 0, 6);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        auto nameStyle = theme.textStyle(Text::bodyMedium);
        nameStyle.weight = 700;
        names->addWidget(plainLabel(product.name, nameStyle, row));
        names->addWidget(
            plainLabel(QStringLiteral("SKU: ") + product.sku, theme.textStyle(Text::bodySmall), row));
        line->addLayout(names, 1);
        auto* figures = new QVBoxLayout;
        figures->setSpacing(2);
        auto stockStyle = withColor(theme.textStyle(Text::bodyMedium), error);
        stockStyle.weight = 700;
        auto* stock = plainLabel(QStringLiteral("Stock: ") + whole(product.total_stock), stockStyle, row);
        stock->setAlignment(Qt::AlignRight);
        figures->addWidget(stock);
        auto* minimum = plainLabel(QStringLiteral("Min: ") + whole(product.min_stock_level),
                                   withColor(theme.textStyle(Text::bodySmall), QColor(0xFF94A3B8)), row);
        minimum->setAlignment(Qt::AlignRight);
        figures->addWidget(minimum);
        line->addLayout(figures);
        column->addWidget(row);
    }
    return card;
}

QWidget* DashboardPage::buildTopSellingCard(const DashboardMetrics& metrics) {
    const AppTheme theme = AppTheme::of(this);
    const auto [card, heading, column] = buildListCard(
        QStringLiteral("top_selling_card"), QStringLiteral("star"), QStringLiteral("Top Selling Products"));

    if (metrics.topSellingProducts.isEmpty()) {
        auto* none = centredText(QStringLiteral("No sales data recorded yet."), theme.color(Role::secondary));
        none->setObjectName(QStringLiteral("top_selling_none"));
        column->addWidget(none);
        return card;
    }
    const QColor primary = theme.color(Role::primary);
    const QColor green(0xFF10B981);
    for (int i = 0; i < metrics.topSellingProducts.size(); ++i) {
        const TopSellingProductInfo& product = metrics.topSellingProducts[i];
        auto* row = new QWidget(card);
        row->setObjectName(QStringLiteral("top_selling_row"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 6, 0, 6);
        line->setSpacing(12);
        auto* rank = plainLabel(QStringLiteral("#") + QString::number(i + 1),
                                withColor(theme.textStyle(Text::labelMedium), primary), row);
        rank->setAlignment(Qt::AlignCenter);
        rank->setFixedSize(32, 32);
        rank->setStyleSheet(QStringLiteral("color: %1; background: %2; border: none; border-radius: 16px;")
                                .arg(AppTheme::css(primary), AppTheme::css(primary, 0.12)));
        line->addWidget(rank);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        auto nameStyle = theme.textStyle(Text::bodyMedium);
        nameStyle.weight = 700;
        names->addWidget(plainLabel(product.name, nameStyle, row));
        names->addWidget(plainLabel(QStringLiteral("Qty Sold: ") + whole(product.totalQuantity),
                                    theme.textStyle(Text::bodySmall), row));
        line->addLayout(names, 1);
        auto revenueStyle = withColor(theme.textStyle(Text::bodyMedium), green);
        revenueStyle.weight = 700;
        line->addWidget(plainLabel(money(product.totalRevenue), revenueStyle, row));
        column->addWidget(row);
    }
    return card;
}

void DashboardPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth();
}

void DashboardPage::applyWidth() {
    if (_tiles)
        _tiles->setPageWidth(width());
    if (_lists)
        _lists->setDirection(listsSideBySide(width()) ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}
