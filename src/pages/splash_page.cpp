/*
 * Shows the animated start screen and runs a timed start sequence beside it. The constructor
 * builds three groups (brand, progress, footer), starts a one-second animation that drives them,
 * and launches the _initializeApp() coroutine. That coroutine waits, restores the session through
 * the auth provider, updates the status line and finally asks the route stack to replace the page.
 * It can outlast the page, so it reaches the page and the provider through guarded pointers that
 * it tests after waits.
 */
#include "pages/splash_page.h"

#include "core/platform/platform_delay.h"
#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_assets.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "navigation/route_stack.h"

#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <exception>

namespace {
using Role = AppTheme::ColorRole;
constexpr int tileSize = 96;
} // namespace

SplashPage::SplashPage(QWidget* parent) : QWidget(parent), _animController(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("splash_page"));
    const AppTheme theme = AppTheme::of(parent);
    const QColor primary = theme.color(Role::primary);
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral(
            "#splash_page { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); }")
            .arg(AppTheme::css(theme.color(Role::pageBackground)),
                 AppTheme::css(theme.color(Role::surfaceContainer))));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    // The tile, logo and caption share a wrapper so that one opacity effect can fade them
    // together.
    auto* brand = new QWidget(this);
    auto* brandColumn = new QVBoxLayout(brand);
    brandColumn->setSpacing(16);
    brandColumn->setContentsMargins(0, 0, 0, 0);
    _brandTile = new QFrame(brand);
    _brandTile->setObjectName(QStringLiteral("splash_tile"));
    _brandTile->setStyleSheet(QStringLiteral("#splash_tile { background: %1; border-radius: 24px; }")
                                  .arg(AppTheme::css(theme.color(Role::surface))));
    auto* glow = new QGraphicsDropShadowEffect(_brandTile);
    glow->setBlurRadius(32);
    glow->setOffset(0, 8);
    QColor glowColor = primary;
    // Only the copy is made translucent; primary stays unchanged for the caption and the progress
    // bar below.
    glowColor.setAlphaF(0.25f);
    glow->setColor(glowColor);
    // A widget holds one graphics effect, and setting another deletes the first. The glow
    // therefore sits on the tile, and the fade further down on the wrapper around it.
    _brandTile->setGraphicsEffect(glow);
    auto* tileLayout = new QVBoxLayout(_brandTile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(AppAssets::iconImage(16, 72, 72, _brandTile), 0, Qt::AlignCenter);
    brandColumn->addWidget(_brandTile, 0, Qt::AlignHCenter);
    brandColumn->addWidget(AppAssets::logoImage(this, 36, brand), 0, Qt::AlignHCenter);
    auto* caption = new QLabel(QStringLiteral("DARUVUZI DIZ & POS"), brand);
    caption->setTextFormat(Qt::PlainText);
    auto captionStyle = theme.textStyle(AppTheme::TextRole::labelMedium);
    captionStyle.weight = 700;
    captionStyle.letterSpacing = 1.2;
    caption->setFont(captionStyle.font());
    caption->setStyleSheet(
        QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 4px 12px;")
            .arg(AppTheme::css(theme.color(Role::primaryText)), AppTheme::css(primary, 0.12)));
    brandColumn->addWidget(caption, 0, Qt::AlignHCenter);

    auto* progress = new QWidget(this);
    auto* progressColumn = new QVBoxLayout(progress);
    progressColumn->setSpacing(12);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QProgressBar(progress);
    // Equal limits of zero make Qt show a busy bar, since the sequence reports no percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(180, 4);
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 2px; }"
                                      "QProgressBar::chunk { background: %2; border-radius: 2px; }")
                           .arg(AppTheme::css(primary, 0.15), AppTheme::css(primary)));
    progressColumn->addWidget(bar, 0, Qt::AlignHCenter);
    _status = new QLabel(_statusText, progress);
    _status->setObjectName(QStringLiteral("splash_status"));
    _status->setTextFormat(Qt::PlainText);
    _status->setFont(theme.textStyle(AppTheme::TextRole::bodySmall).font());
    _status->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(theme.color(Role::secondary))));
    progressColumn->addWidget(_status, 0, Qt::AlignHCenter);

    auto* footer = new QWidget(this);
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setSpacing(6);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    auto* powered = new QLabel(QStringLiteral("POWERED BY"), footer);
    auto poweredStyle = theme.textStyle(AppTheme::TextRole::labelSmall);
    poweredStyle.letterSpacing = 1.5;
    powered->setFont(poweredStyle.font());
    powered->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(poweredStyle.color)));
    footerColumn->addWidget(powered, 0, Qt::AlignHCenter);
    footerColumn->addWidget(AppAssets::brandingImage(20, footer), 0, Qt::AlignHCenter);

    // Free height shared 2 : 2 : 1 above the brand, between brand and progress, and above the footer.
    column->addStretch(2);
    column->addWidget(brand);
    column->addStretch(2);
    column->addWidget(progress);
    column->addStretch(1);
    column->addWidget(footer);

    // One controller of one second: everything fades in along an ease-in curve while the brand tile
    // grows from 0.85 to its size along an ease-out-back curve, which overshoots a little.
    QList<QGraphicsOpacityEffect*> fades;
    for (QWidget* group : {brand, progress, footer}) {
        auto* fade = new QGraphicsOpacityEffect(group);
        fade->setOpacity(0.0);
        // The group takes ownership of its effect, so the raw pointers kept for the animation stay
        // valid as long as the groups do.
        group->setGraphicsEffect(fade);
        fades.append(fade);
    }
    _animController->setStartValue(0.0);
    _animController->setEndValue(1.0);
    _animController->setDuration(1000);
    // The starting size is set before the first tick: 96 * 0.85 = 81.6, rounded to 82 pixels.
    _brandTile->setFixedSize(qRound(tileSize * 0.85), qRound(tileSize * 0.85));
    connect(_animController, &QVariantAnimation::valueChanged, this, [this, fades](const QVariant& value) {
        const qreal t = value.toReal();
        // Opacity lags behind time: at t = 0.5 it is 0.25.
        const qreal opacity = QEasingCurve(QEasingCurve::InQuad).valueForProgress(t);
        for (QGraphicsOpacityEffect* fade : fades)
            fade->setOpacity(opacity);
        // The curve peaks at about 1.1, so the scale reaches about 1.015 and the tile 97 pixels
        // before it settles at 96.
        const qreal scale = 0.85 + 0.15 * QEasingCurve(QEasingCurve::OutBack).valueForProgress(t);
        _brandTile->setFixedSize(qRound(tileSize * scale), qRound(tileSize * scale));
    });
    _animController->start();

    // The returned task is dropped and the coroutine carries on by itself, which is why it catches
    // a failed restore itself.
    _initializeApp(QPointer<SplashPage>(this),
                   QPointer<AuthProvider>(&StateHolderRegistry::current().get<AuthProvider>()));
}

SplashPage::~SplashPage() {
    // Ends the ticks before the child widgets and their effects are destroyed, since the handler
    // writes to both.
    _animController->stop();
}

void SplashPage::setStatusText(const QString& text) {
    _statusText = text;
    _status->setText(text);
}

// The waits add up to 500 + 600 + 300 = 1400 ms, and the restore comes on top: one of 200 ms
// brings the page change at about 1600 ms.
QCoro::Task<> SplashPage::_initializeApp(QPointer<SplashPage> self, QPointer<AuthProvider> auth) {
    try {
        // A wait that the program's closing ends stops the sequence there.
        if (!co_await PlatformDelay{500})
            co_return;
        if (self)
            self->setStatusText(QStringLiteral("Loading business modules & offline database..."));
        // The second restore of the start; it runs whether or not the splash screen is still shown,
        // but not after the program has closed.
        if (!auth)
            co_return;
        co_await auth->checkAuth();
        // The wait stands left of the test so that self is read after it; the page may go away
        // while the coroutine is suspended.
        if (!co_await PlatformDelay{600} || !self)
            co_return;
        self->setStatusText(QStringLiteral("Ready"));
        if (co_await PlatformDelay{300} && self)
            self->_navigateToNext();
    } catch (const std::exception& e) {
        // A failed restore ends the sequence; the sign-in state stays as it was.
        qWarning().noquote() << "SplashPage: session restore failed:" << e.what();
    }
}

void SplashPage::_navigateToNext() {
    // A splash page inside a differently named route, or outside a route stack, changes nothing
    // here.
    RouteStack* stack = RouteStack::of(this);
    if (!stack || stack->routeNameOf(this) != QLatin1String("/splash"))
        return;
    // The status is read now, after the restore; anything but authenticated, a sign-in still under
    // way included, leads to the login page.
    const bool signedIn =
        StateHolderRegistry::current().get<AuthProvider>().status() == AuthStatus::authenticated;
    stack->replaceNamed(this, signedIn ? QStringLiteral("/") : QStringLiteral("/login"));
}
