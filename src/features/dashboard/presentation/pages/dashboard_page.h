#pragma once

#include "core/theme/app_theme.h"

#include <QList>
#include <QWidget>

#include <optional>
#include <utility>

class DashboardProvider;
class DashboardTile;
class DashboardTileGrid;
class ElidedLabel;
class NavigationProvider;
class PullToRefreshArea;
class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class SettingsProvider;
struct DashboardMetrics;
struct LowStockProductInfo;
struct TopSellingProductInfo;

// The home page of the signed-in shell: the month's figures in tiles, four buttons to the most used
// screens, the products low on stock and the best sellers. Every figure comes from DashboardProvider;
// the page loads them once after it is first shown, and again from its refresh button. The page is
// built once: its loading, error, empty and content faces stand in a stack, and a load sets the
// figures and the list rows in place.
class DashboardPage : public QWidget {
    Q_OBJECT
public:
    explicit DashboardPage(QWidget* parent = nullptr);

    // The width rule of the two lists: side by side from 900, stacked below.
    static bool listsSideBySide(int pageWidth) { return pageWidth >= 900; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // How a label of the page is drawn, kept so that a change of theme draws it again: a text style,
    // its colour from the theme's role or a fixed one, a weight over the style's, and a pill (a tinted
    // background with these extra rules) when not empty.
    struct Look {
        Look(AppTheme::TextRole text, std::optional<AppTheme::ColorRole> role = {}, QColor fixed = {},
             int weight = 0, QString pill = {})
            : text(text), role(role), fixed(fixed), weight(weight), pill(std::move(pill)) {}
        AppTheme::TextRole text;
        std::optional<AppTheme::ColorRole> role;
        QColor fixed;
        int weight;
        QString pill;
    };
    struct StyledLabel {
        QLabel* label;
        Look look;
    };
    // A list card with its icon and title; the rows and anything after the title go into its layouts.
    struct ListCard {
        QFrame* card;
        QHBoxLayout* heading;
        QVBoxLayout* column;
    };
    struct ActionButton {
        QPushButton* button;
        QString icon;
        bool primary;
    };
    struct LowStockRow {
        QWidget* row;
        ElidedLabel* name;
        ElidedLabel* sku;
        QLabel* stock;
        QLabel* minimum;
    };
    struct TopSellingRow {
        QWidget* row;
        QLabel* rank;
        ElidedLabel* name;
        QLabel* quantity;
        QLabel* revenue;
    };

    void render();
    void showMetrics(const DashboardMetrics& metrics);
    void showLowStock(const QList<LowStockProductInfo>& products);
    void showTopSelling(const QList<TopSellingProductInfo>& products);
    QWidget* buildLoading();
    PullToRefreshArea* buildContent();
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildQuickActions(QWidget* parent);
    ListCard buildListCard(const QString& objectName, const QString& icon, const QString& title,
                           QWidget* parent);
    QWidget* buildLowStockCard(QWidget* parent);
    QWidget* buildTopSellingCard(QWidget* parent);
    QLabel* label(const QString& text, const Look& look, QWidget* parent);
    // A name from the data: one line, cut with an ellipsis, whole in its tooltip, so a long one never
    // widens its card or the page.
    ElidedLabel* elidedLabel(const Look& look, QWidget* parent);
    void keepStyled(QLabel* label, const Look& look);
    static void styleLabel(QLabel* label, const Look& look, const AppTheme& theme);
    QLabel* centredText(const QString& text, AppTheme::ColorRole color, QWidget* parent);
    QString money(double amount) const;
    void applyTheme(const AppTheme& theme);
    void applyWidth();

    DashboardProvider& _dashboard;
    SettingsProvider& _settings;
    NavigationProvider& _navigation;
    bool _dark = false;
    QList<StyledLabel> _labels;
    QStackedWidget* _faces;
    QWidget* _loading;
    QLabel* _error;
    QLabel* _empty;
    PullToRefreshArea* _content = nullptr;
    QWidget* _scrollContent = nullptr;
    QToolButton* _refresh = nullptr;
    QList<ActionButton> _actions;
    DashboardTileGrid* _tiles = nullptr;
    QList<DashboardTile*> _tileList;
    QBoxLayout* _lists = nullptr;
    QLabel* _lowStockCount = nullptr;
    QLabel* _lowStockNone = nullptr;
    QVBoxLayout* _lowStockColumn = nullptr;
    QList<LowStockRow> _lowStockRows;
    QLabel* _topSellingNone = nullptr;
    QVBoxLayout* _topSellingColumn = nullptr;
    QList<TopSellingRow> _topSellingRows;
};
