/*
 * Builds one button per entry of a constant destination table and colours them by the current
 * route. A click only emits the button's route; the highlight moves when setCurrentRoute() is
 * called, which redraws through restyle(). The button list is filled in table order, and the code
 * relies on that, using one index for both.
 */
#include "navigation/shell_footer_bar.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"

#include <QHBoxLayout>
#include <QToolButton>

const QList<ShellFooterBar::Destination>& ShellFooterBar::destinations() {
    static const QList<Destination> all = {
        {QStringLiteral("dashboard"), QStringLiteral("Dashboard"), QStringLiteral("/")},
        {QStringLiteral("point_of_sale"), QStringLiteral("POS"), QStringLiteral("/pos")},
        {QStringLiteral("inventory_2"), QStringLiteral("Products"), QStringLiteral("/products")},
        {QStringLiteral("receipt_long"), QStringLiteral("Sales"), QStringLiteral("/sales")},
        {QStringLiteral("account_balance_wallet"), QStringLiteral("Ledger"), QStringLiteral("/ledger")},
        {QStringLiteral("settings"), QStringLiteral("Settings"), QStringLiteral("/settings")},
    };
    return all;
}

// The slash added before the prefix test keeps look-alike routes apart: "/sales/7" lights
// "/sales", but "/salesreport" does not.
bool ShellFooterBar::isActive(const QString& currentRoute, const QString& route) {
    return currentRoute == route ||
           (route != QLatin1String("/") && currentRoute.startsWith(route + QLatin1Char('/')));
}

ShellFooterBar::ShellFooterBar(const QString& currentRoute, QWidget* parent)
    : QFrame(parent), _currentRoute(currentRoute) {
    setObjectName(QStringLiteral("shell_footer"));
    setFixedHeight(56);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(0);
    for (const Destination& destination : destinations()) {
        auto* button = new QToolButton(this);
        // The label in lower case makes the name, so "POS" gives "footer_pos" and a changed label
        // changes the name too.
        button->setObjectName(QStringLiteral("footer_") + destination.label.toLower());
        button->setText(destination.label);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(20, 20));
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(button, &QToolButton::clicked, this,
                [this, route = destination.route] { emit navigateRequested(route); });
        // Equal stretch shares the width evenly between the buttons where their minimum sizes
        // allow it.
        row->addWidget(button, 1);
        _buttons.append(button);
    }
    // Runs after the loop because it styles the buttons collected there.
    restyle();
}

void ShellFooterBar::setCurrentRoute(const QString& route) {
    if (route == _currentRoute)
        return;
    _currentRoute = route;
    restyle();
}

QToolButton* ShellFooterBar::button(const QString& route) const {
    // The match is exact, unlike isActive(): a route below a destination gives null.
    for (qsizetype i = 0; i < destinations().size(); ++i) {
        if (destinations()[i].route == route)
            return _buttons[i];
    }
    return nullptr;
}

void ShellFooterBar::restyle() {
    const AppTheme theme = AppTheme::current();
    setStyleSheet(QStringLiteral("#shell_footer { background: %1; border: none; border-top: 1px solid %2; }")
                      .arg(AppTheme::css(theme.color(AppTheme::ColorRole::surface)),
                           AppTheme::css(theme.color(AppTheme::ColorRole::divider))));
    for (qsizetype i = 0; i < _buttons.size(); ++i) {
        const bool active = isActive(_currentRoute, destinations()[i].route);
        const QColor color = active ? theme.color(AppTheme::ColorRole::primaryText)
                                    : theme.color(AppTheme::ColorRole::secondary);
        QToolButton* button = _buttons[i];
        button->setProperty("active", active);
        // The icon is drawn in the state's colour, so it is made again on each restyle along with
        // the text colour.
        button->setIcon(AppIcons::icon(destinations()[i].icon, color, 20));
        // The focus rule is appended after both arg() calls, so its text is never searched for
        // place markers.
        button->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent;"
                                             " border: 2px solid transparent; border-radius: 8px;"
                                             " font-size: 10pt; font-weight: %2; }")
                                  .arg(AppTheme::css(color))
                                  .arg(active ? 700 : 500) +
                              theme.focusRingRule(QStringLiteral("QToolButton")));
    }
}
