#include "core/widgets/snack_bar.h"

#include "core/platform/platform.h"
#include "core/platform/timer_service.h"
#include "core/theme/app_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace {
const char* const kObjectName = "snackBar";
constexpr int kMargin = 16;
constexpr int kMaxWidth = 560;
} // namespace

SnackBar::SnackBar(QWidget* window, const QString& message, Kind kind)
    : QFrame(window), _kind(kind), _text(new QLabel(message, this)) {
    setObjectName(QLatin1String(kObjectName));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#snackBar { background: %1; border-radius: 10px; } QLabel { color: white; }")
            .arg(AppTheme::css(background(kind))));
    _text->setTextFormat(Qt::PlainText);
    _text->setWordWrap(true);
    _text->setFont(AppTheme::TextStyle{13.5, 500, 0, 0, {}}.font());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(_text);
    window->installEventFilter(this);
}

SnackBar::~SnackBar() = default;

QColor SnackBar::background(Kind kind) {
    switch (kind) {
    case Kind::failure:
        return AppTheme::light().color(AppTheme::ColorRole::error);
    case Kind::success:
        return QColor(0xFF16A34A);
    case Kind::info:
        break;
    }
    return QColor(0xFF323A46);
}

SnackBar* SnackBar::current(const QWidget* context) {
    if (!context)
        return nullptr;
    return context->window()->findChild<SnackBar*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
}

SnackBar* SnackBar::show(QWidget* context, const QString& message, Kind kind, int durationMs) {
    if (!context)
        return nullptr;
    QWidget* window = context->window();
    if (SnackBar* previous = current(window)) {
        previous->setObjectName(QString());
        previous->hide();
        previous->deleteLater();
    }
    auto* bar = new SnackBar(window, message, kind);
    bar->place();
    bar->QWidget::show();
    bar->raise();
    QPointer<SnackBar> guard(bar);
    bar->_timer = Platform::timers().start(durationMs, false, [guard] {
        if (guard)
            guard->deleteLater();
    });
    return bar;
}

QString SnackBar::message() const {
    return _text->text();
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

void SnackBar::place() {
    const QWidget* window = parentWidget();
    const int width = qMin(kMaxWidth, window->width() - 2 * kMargin);
    const int height =
        layout()->heightForWidth(width) > 0 ? layout()->heightForWidth(width) : sizeHint().height();
    setGeometry((window->width() - width) / 2, window->height() - kMargin - height, width, height);
}
