#pragma once

#include "core/enums/sidebar_mode.h"
#include "navigation/sidebar_presentation.h"

#include <QFrame>
#include <QPointer>
#include <QSet>

struct DrawerItem;
struct ReportGroup;
struct ReportItem;
class PartnerProvider;
class ReportsProvider;
class QPushButton;
class QVBoxLayout;

// The navigation column of the signed-in shell: the brand, the switch between labelled and icon-only
// layout (docked only), and the sixteen destinations in their sections. It holds no navigation state:
// the shell gives it the current route and turns its requests into navigation and preferences.
class AppSidebar : public QFrame {
    Q_OBJECT
public:
    AppSidebar(SidebarMode mode, SidebarPresentation presentation, const QString& currentRoute,
               QWidget* parent = nullptr);

    // Logical pixels: 260 for the overlay, else 64 with icons only and, with labels, 196 or what the
    // longest report title of the sub-menu needs to read whole, if more.
    static int widthFor(SidebarMode mode, SidebarPresentation presentation);
    // The route itself or one below it ("/products/..."); "/" is active only for itself.
    static bool isActive(const QString& currentRoute, const QString& route);

    SidebarMode mode() const { return _mode; }
    SidebarPresentation presentation() const { return _presentation; }
    QString currentRoute() const { return _currentRoute; }
    bool reportsExpanded() const { return _reportsExpanded; }
    // The report groups whose reports the sub-menu lists.
    const QSet<QString>& expandedReportGroups() const { return _expandedReportGroups; }

    // The shell calls these on every rebuild of its frame; the sidebar redraws only on a change.
    void setMode(SidebarMode mode);
    void setCurrentRoute(const QString& route);
    // Draws again with the theme now in force.
    void restyle() { rebuild(); }

    // The entry of a destination by its key ("dashboard", "reports", ...), for the shell's tests.
    QPushButton* entry(const QString& key) const;

signals:
    void navigateRequested(const QString& route);
    void modeChangeRequested(SidebarMode mode);
    void closeRequested();

private:
    void rebuild();
    QWidget* buildBrandHeader(QWidget* parent);
    QWidget* buildModeControl(QWidget* parent);
    QWidget* buildNavigation(QWidget* parent);
    QWidget* buildBrandFooter(QWidget* parent);
    QPushButton* buildNavItem(const DrawerItem& item, QWidget* parent);
    // The count of received transfers waiting for an answer: a pill with labels, a dot without.
    void addPartnerBadge(QPushButton* button, bool active);
    QPushButton* buildReportsNavItem(const DrawerItem& item, QWidget* parent);
    QWidget* buildReportsSubMenu(QWidget* parent);
    QPushButton* buildReportGroupHeader(const ReportGroup& group, QWidget* parent);
    QPushButton* buildReportSubItem(const ReportItem& item, QWidget* parent);
    static bool isReportsRoute(const QString& route);

    SidebarMode _mode;
    SidebarPresentation _presentation;
    QString _currentRoute;
    bool _reportsExpanded = false;
    QVBoxLayout* _layout;
    QPointer<QWidget> _content;
    QSet<QString> _expandedReportGroups{QStringLiteral("GST & Tax")};
    // Absent when the root view has no reports state holder; the sub-menu then selects nothing.
    QPointer<ReportsProvider> _reports;
    QString _shownReportId;
    // Absent when the root view has no partner state holder; the partnerships entry then has no badge.
    QPointer<PartnerProvider> _partners;
    int _shownAlertsCount = 0;
};
