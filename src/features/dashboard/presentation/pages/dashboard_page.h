#pragma once

#include <QPointer>
#include <QWidget>

class DashboardProvider;
class DashboardTileGrid;
class NavigationProvider;
class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;
class SettingsProvider;
struct DashboardMetrics;

// The home page of the signed-in shell: the month's figures in tiles, four buttons to the most used
// screens, the products low on stock and the best sellers. Every figure comes from DashboardProvider;
// the page loads them once after it is first shown, and again from its refresh button.
class DashboardPage : public QWidget {
    Q_OBJECT
public:
    explicit DashboardPage(QWidget* parent = nullptr);

    // The width rule of the two lists: side by side from 900, stacked below.
    static bool listsSideBySide(int pageWidth) { return pageWidth >= 900; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    QWidget* buildContent(const DashboardMetrics& metrics);
    QWidget* buildHeader();
    QWidget* buildQuickActions();
    // A list card with its icon and title; the rows and anything after the title go into its layouts.
    struct ListCard {
        QFrame* card;
        QHBoxLayout* heading;
        QVBoxLayout* column;
    };
    ListCard buildListCard(const QString& objectName, const QString& icon, const QString& title);
    QWidget* buildLowStockCard(const DashboardMetrics& metrics);
    QWidget* buildTopSellingCard(const DashboardMetrics& metrics);
    QWidget* centredText(const QString& text, const QColor& color);
    QString money(double amount) const;
    void applyWidth();

    DashboardProvider& _dashboard;
    SettingsProvider& _settings;
    NavigationProvider& _navigation;
    QBoxLayout* _layout;
    QPointer<QWidget> _body;
    QPointer<DashboardTileGrid> _tiles;
    QPointer<QBoxLayout> _lists;
};
