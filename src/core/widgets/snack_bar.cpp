#include "core/widgets/snack_bar.h"

#include "core/platform/platform.h"
#include "core/platform/timer_service.h"
#include "core/theme/app_theme.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/fit_text_label.h"
#include "core/widgets/segmented_toggle.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {
const char* const kObjectName = "snackBar";
constexpr int kMargin = 16;
constexpr int kMaxWidth = 560;
// The step at which the cards on screen are looked for: shorter than any card, so none is missed.
constexpr int kCardProbe = 4;
} // namespace

SnackBar::SnackBar(QWidget* window, const Message& message)
    : QFrame(window), _kind(message.kind), _text(new QLabel(message.text, this)) {
    setObjectName(QLatin1String(kObjectName));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#snackBar { background: %1; border-radius: 10px; } QLabel { color: white; } "
                       "QPushButton { color: white; background: transparent; border: 2px solid transparent; "
                       "border-radius: 6px; font-weight: 700; padding: 2px 6px; }"
                       // The bar is dark in both themes: its action's ring is white, as its text is.
                       "QPushButton:focus { border-color: white; }")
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
    QList<Waiting> queue;
    // The replaced bar's waiting messages still come after this one.
    if (SnackBar* previous = shownBefore(context->window()))
        queue = previous->retire();
    return present(context, {message, kind, durationMs, {}}, queue);
}

void SnackBar::enqueue(QWidget* context, const Message& message) {
    if (!context)
        return;
    QWidget* window = context->window();
    SnackBar* bar = shownBefore(window);
    if (!bar) {
        present(context, message, {});
        return;
    }
    // A widget's newer message takes the place of its older one: six exports leave one "saved" bar,
    // not six one after another. One on screen for a while keeps its moment; one that would wait
    // for its action goes at once.
    if (bar->_contextKey == context && bar->_untilClosed) {
        present(context, message, bar->retire());
        return;
    }
    const Waiting waiting{message, window, context, context != window, context};
    for (Waiting& older : bar->_queue)
        if (older.contextKey == context) {
            older = waiting;
            return;
        }
    bar->_queue.append(waiting);
}

QList<SnackBar::Waiting> SnackBar::retire() {
    _dismissed = true;
    _timer.reset();
    setObjectName(QString());
    hide();
    deleteLater();
    return std::exchange(_queue, {});
}

void SnackBar::presentNext(QList<Waiting> queue) {
    while (!queue.isEmpty()) {
        const Waiting next = queue.takeFirst();
        // A message for a page that has gone, or that was left, is dropped with it.
        if (next.window && (!next.forWidget || (next.context && next.context->isVisibleTo(next.window)))) {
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
    bar->_contextKey = context;
    bar->_untilClosed = message.durationMs == untilClosed;
    // Shown for a page or a part of one: it leaves with it, and so does what waits for it.
    if (context != window) {
        bar->_context = context;
        context->installEventFilter(bar);
        connect(context, &QObject::destroyed, bar, [bar](QObject* gone) {
            bar->_queue.removeIf([gone](const Waiting& waiting) { return waiting.contextKey == gone; });
            bar->leaveWithContext();
        });
    }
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
    presentNext(retire());
}

QString SnackBar::message() const {
    return _text->text();
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // Its page was left (another screen, another report view): a hidden window takes its pages
    // along without leaving them.
    if (_context && watched == _context && event->type() == QEvent::Hide &&
        !_context->isVisibleTo(parentWidget()))
        leaveWithContext();
    return QFrame::eventFilter(watched, event);
}

void SnackBar::leaveWithContext() {
    // The page may still be taking its children down: the next message comes after.
    hide();
    QTimer::singleShot(0, this, &SnackBar::dismiss);
}

QList<QRect> SnackBar::uncovered(bool withLines) const {
    const QWidget* window = parentWidget();
    // What of the widget shows: clipped by every parent up to the window (a scrolled form's fields).
    const auto areaOf = [window](const QWidget* widget) {
        QRect area = widget->rect();
        for (const QWidget* up = widget; up != window; up = up->parentWidget()) {
            area.translate(up->pos());
            area &= up->parentWidget()->rect();
        }
        return area;
    };
    QList<QRect> areas;
    const auto add = [&areas](const QRect& area) {
        if (!area.isEmpty())
            areas.append(area);
    };
    QList<std::pair<const QWidget*, QRect>> fields;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || isAncestorOf(widget))
            continue;
        const auto* text = qobject_cast<const QTextEdit*>(widget);
        const auto* plain = qobject_cast<const QPlainTextEdit*>(widget);
        const bool readOnlyText = (text && text->isReadOnly()) || (plain && plain->isReadOnly());
        const auto* label = qobject_cast<const QLabel*>(widget);
        if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const SegmentedToggle*>(widget) ||
            qobject_cast<const QTabBar*>(widget) || qobject_cast<const FitTextLabel*>(widget) ||
            (label && !label->text().isEmpty())) {
            add(areaOf(widget));
        } else if (readOnlyText) {
            // A document shown to be read (a receipt's preview): its lines, as a list's are.
            if (withLines)
                add(areaOf(widget));
        } else if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
                   qobject_cast<const QComboBox*>(widget) || text || plain) {
            fields.append({widget, areaOf(widget)});
            add(fields.last().second);
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget);
                   view && withLines && view->model()) {
            for (const QRect& lines : linesOf(view, areaOf(view->viewport())))
                add(lines);
        }
    }
    // A field's label on its line or just above it, also one without text of its own (an icon).
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || isAncestorOf(label) || !label->text().isEmpty())
            continue;
        const QRect area = areaOf(label);
        for (const auto& [field, fieldArea] : fields) {
            const bool sameLine = area.top() <= fieldArea.bottom() && fieldArea.top() <= area.bottom();
            const bool justAbove = area.bottom() < fieldArea.top() &&
                                   fieldArea.top() - area.bottom() <= kMargin &&
                                   area.left() <= fieldArea.right() && fieldArea.left() <= area.right();
            const bool ofRow = label->buddy() == field || label->parentWidget()->isAncestorOf(field);
            if (ofRow && (sameLine || justAbove)) {
                add(area);
                break;
            }
        }
    }
    return areas;
}

QList<QRect> SnackBar::linesOf(const QAbstractItemView* view, const QRect& viewport) const {
    const QAbstractItemModel* model = view->model();
    const int rows = model->rowCount(view->rootIndex());
    if (rows == 0 || viewport.isEmpty())
        return {};
    if (qobject_cast<const QHeaderView*>(view))
        return {viewport};
    const QWidget* window = parentWidget();
    const QWidget* port = view->viewport();
    // Cards: the words each card on screen draws, so a bar may stand over a card's empty part.
    if (const auto* cards = qobject_cast<const CardListView*>(view); cards && !cards->isTileMode()) {
        QList<QRect> ink;
        QModelIndex last;
        for (int y = 0; y < port->height(); y += kCardProbe) {
            const QModelIndex index = cards->indexAt(QPoint(port->width() / 2, y));
            if (!index.isValid() || index == last)
                continue;
            last = index;
            for (const QRect& rect : cards->cardDelegate()->inkRects(cards->visualRect(index), index))
                ink.append(QRect(port->mapTo(window, rect.topLeft()), rect.size()) & viewport);
        }
        return ink;
    }
    // Other rows stand from the top of the view down to the last one; below it the view is empty.
    const QRect lastRow = view->visualRect(model->index(rows - 1, 0, view->rootIndex()));
    if (!lastRow.isValid())
        return {viewport};
    QRect lines = viewport;
    lines.setBottom(qMin(viewport.bottom(), port->mapTo(window, lastRow.bottomLeft()).y()));
    if (lines.top() > lines.bottom())
        return {};
    return {lines};
}

std::optional<QRect> SnackBar::placeAmong(const QList<QRect>& areas, const QRect& centred) const {
    const QWidget* window = parentWidget();
    const int width = centred.width();
    const auto freeAt = [&areas](const QRect& bar) {
        return std::none_of(areas.begin(), areas.end(),
                            [&bar](const QRect& area) { return area.intersects(bar); });
    };
    // At the bottom, beside what it would lie on (the till's cart column) when there is room there.
    QList<QRect> candidates{centred};
    const int leftmost = kMargin;
    const int rightmost = window->width() - kMargin - width;
    for (const QRect& area : areas)
        if (area.intersects(centred) && rightmost >= leftmost) {
            candidates.append(centred.translated(
                qBound(leftmost, area.left() - kMargin - width, rightmost) - centred.left(), 0));
            candidates.append(centred.translated(
                qBound(leftmost, area.right() + kMargin + 1, rightmost) - centred.left(), 0));
        }
    std::stable_sort(candidates.begin(), candidates.end(), [&centred](const QRect& a, const QRect& b) {
        return qAbs(a.left() - centred.left()) < qAbs(b.left() - centred.left());
    });
    for (const QRect& candidate : candidates)
        if (freeAt(candidate))
            return candidate;
    // Else above them (a dialog's actions, a form's last field).
    const QRect bar = raisedAbove(areas, centred);
    if (bar.top() >= 0 && freeAt(bar))
        return bar;
    return std::nullopt;
}

QRect SnackBar::raisedAbove(const QList<QRect>& areas, const QRect& centred) {
    QRect bar = centred;
    for (bool moved = true; moved && bar.top() > kMargin;) {
        moved = false;
        for (const QRect& area : areas)
            if (area.intersects(bar)) {
                bar.moveBottom(area.top() - kMargin / 2);
                moved = true;
            }
    }
    return bar;
}

void SnackBar::place() {
    const QWidget* window = parentWidget();
    const int width = qMin(kMaxWidth, window->width() - 2 * kMargin);
    const int height =
        layout()->heightForWidth(width) > 0 ? layout()->heightForWidth(width) : sizeHint().height();
    const QRect centred((window->width() - width) / 2, window->height() - kMargin - height, width, height);
    // Clear of everything when there is room; else over a list's or a document's lines rather than
    // over a title, a control or a label; else as low as it can stand above the bottom controls.
    const QList<QRect> controls = uncovered(false);
    if (const std::optional<QRect> clear = placeAmong(uncovered(true), centred)) {
        setGeometry(*clear);
        return;
    }
    if (const std::optional<QRect> overLines = placeAmong(controls, centred)) {
        setGeometry(*overLines);
        return;
    }
    QRect bar = raisedAbove(controls, centred);
    bar.moveBottom(qMax(bar.height() + kMargin, bar.bottom()));
    setGeometry(bar);
}
