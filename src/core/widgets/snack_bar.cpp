#include "core/widgets/snack_bar.h"

#include "core/platform/platform.h"
#include "core/platform/timer_service.h"
#include "core/theme/app_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace {
const char* const kObjectName = "snackBar";
constexpr int kMargin = 16;
constexpr int kMaxWidth = 560;
} // namespace

SnackBar::SnackBar(QWidget* window, const Message& message)
    : QFrame(window), _kind(message.kind), _text(new QLabel(message.text, this)) {
    setObjectName(QLatin1String(kObjectName));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#snackBar { background: %1; border-radius: 10px; } QLabel { color: white; } "
                       "QPushButton { color: white; background: transparent; border: none; "
                       "font-weight: 700; padding: 4px 8px; }")
            .arg(AppTheme::css(background(message.kind))));
    _text->setTextFormat(Qt::PlainText);
    _text->setWordWrap(true);
    _text->setFont(AppTheme::TextStyle{13.5, 500, 0, 0, {}}.font());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(_text, 1);
    if (!message.actionLabel.isEmpty()) {
        _action = new QPushButton(message.actionLabel, this);
        _action->setCursor(Qt::PointingHandCursor);
        layout->addWidget(_action);
        connect(_action, &QPushButton::clicked, this, &SnackBar::dismiss);
    }
    window->installEventFilter(this);
}

SnackBar::~SnackBar() {
    // Closed with its window: what waited behind it still comes, over the windows still open.
    if (!_dismissed && !_queue.isEmpty())
        QTimer::singleShot(0, qApp, [queue = _queue] { presentNext(queue); });
}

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

SnackBar* SnackBar::shownBefore(const QWidget* window) {
    // A bar over a window that is not on screen (a hidden page, a closed dialog kept) is seen by no
    // one: it counts for its own window only.
    for (QWidget* topLevel : QApplication::topLevelWidgets()) {
        SnackBar* bar = current(topLevel);
        if (bar && bar->isVisible())
            return bar;
    }
    return current(window);
}

SnackBar* SnackBar::show(QWidget* context, const QString& message, Kind kind, int durationMs) {
    if (!context)
        return nullptr;
    QWidget* window = context->window();
    QList<Waiting> queue;
    if (SnackBar* previous = shownBefore(window)) {
        // The replaced bar's waiting messages still come after this one.
        queue = std::exchange(previous->_queue, {});
        previous->_dismissed = true;
        previous->setObjectName(QString());
        previous->hide();
        previous->deleteLater();
    }
    return present(context, {message, kind, durationMs, {}}, queue);
}

void SnackBar::enqueue(QWidget* context, const Message& message) {
    if (!context)
        return;
    QWidget* window = context->window();
    if (SnackBar* bar = shownBefore(window)) {
        bar->_queue.append({message, window, context, context != window, context});
        return;
    }
    present(context, message, {});
}

void SnackBar::presentNext(QList<Waiting> queue) {
    while (!queue.isEmpty()) {
        const Waiting next = queue.takeFirst();
        // A message for a page that has gone is dropped with it.
        if (next.window && (!next.forWidget || next.context)) {
            present(next.forWidget ? next.context.data() : next.window.data(), next.message,
                    std::move(queue));
            return;
        }
    }
}

SnackBar* SnackBar::present(QWidget* context, const Message& message, QList<Waiting> queue) {
    QWidget* window = context->window();
    auto* bar = new SnackBar(window, message);
    bar->_queue = std::move(queue);
    // Shown for a page or a part of one: it leaves with it, and so does what waits for it.
    if (context != window)
        connect(context, &QObject::destroyed, bar, [bar](QObject* gone) {
            bar->_queue.removeIf([gone](const Waiting& waiting) { return waiting.contextKey == gone; });
            // The page may still be taking its children down: the next message comes after.
            bar->hide();
            QTimer::singleShot(0, bar, &SnackBar::dismiss);
        });
    bar->place();
    bar->QWidget::show();
    bar->raise();
    if (message.durationMs != untilClosed) {
        QPointer<SnackBar> guard(bar);
        bar->_timer = Platform::timers().start(message.durationMs, false, [guard] {
            if (guard)
                guard->dismiss();
        });
    }
    return bar;
}

void SnackBar::dismiss() {
    if (_dismissed)
        return;
    _dismissed = true;
    _timer.reset();
    setObjectName(QString());
    hide();
    deleteLater();
    presentNext(std::exchange(_queue, {}));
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
    QRect bar((window->width() - width) / 2, window->height() - kMargin - height, width, height);
    // Above the buttons it would lie on (a dialog's actions, the till's checkout).
    int bottom = bar.bottom();
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || isAncestorOf(button))
            continue;
        const QRect area(button->mapTo(window, QPoint(0, 0)), button->size());
        if (area.intersects(bar))
            bottom = qMin(bottom, area.top() - kMargin / 2);
    }
    bar.moveBottom(qMax(bar.height() + kMargin, bottom));
    setGeometry(bar);
}
