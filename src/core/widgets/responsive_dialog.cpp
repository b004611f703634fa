#include "core/widgets/responsive_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/dialog_focus.h"
#include "core/widgets/responsive_breakpoints.h"
#include "core/widgets/scrolled_focus.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QLabel* headingLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(AppTheme::of(parent).textStyle(AppTheme::TextRole::titleLarge).font());
    return label;
}

// A layout hears of a child's new size only when it next runs, one event-loop pass per level, and
// the scroll area sizes the body from what it last heard: a section shown or grown deep in the form
// would be squeezed into the old height for a few frames, its fields drawn half their height. Runs
// the pending layouts now, innermost first, so every level measures its children as they are.
void settleLayouts(QWidget* root) {
    const QList<QWidget*> widgets = root->findChildren<QWidget*>(); // each before its descendants
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it) {
        if ((*it)->layout() && (*it)->isVisibleTo(root))
            (*it)->layout()->activate();
    }
    if (root->layout())
        root->layout()->activate();
}

// The window `dialog` is sized against: a dialog opened over another dialog takes the room of the
// window under both, not the height of the one it stands on.
QWidget* hostWindow(const QWidget* dialog) {
    QWidget* host = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    while (qobject_cast<QDialog*>(host) && host->parentWidget())
        host = host->parentWidget()->window();
    return host;
}
} // namespace

ResponsiveDialog::ResponsiveDialog(QWidget* title, QWidget* content, const QList<QWidget*>& actions,
                                   qreal maxWidth, QWidget* parent)
    : QDialog(parent), _maxWidth(maxWidth), _content(content), _scroll(new QScrollArea(this)),
      _layout(new QVBoxLayout(this)), _actions(new QHBoxLayout), _title(title) {
    setModal(true);
    _title->setParent(this);
    // The title bar says what the heading says; a dialog with a heading of its own sets it itself.
    if (const auto* heading = qobject_cast<const QLabel*>(_title))
        setWindowTitle(heading->text());
    auto* body = new QWidget;
    _bodyLayout = new QVBoxLayout(body);
    _bodyLayout->addWidget(content);
    _scroll->setWidget(body);
    body->setAutoFillBackground(false); // after setWidget, which turns filling on
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setFocusPolicy(Qt::NoFocus); // Tab goes from field to field, never to the frame around them
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    body->installEventFilter(this); // the content's new heights
    ScrolledFocus::follow(_scroll);

    _actions->setSpacing(8);
    _actions->addStretch();
    for (QWidget* action : actions)
        _actions->addWidget(action);

    _layout->setSpacing(0);
    _layout->addWidget(_title);
    _layout->addWidget(_scroll, 1);
    _layout->addLayout(_actions);
    fitToWindow();
}

ResponsiveDialog::ResponsiveDialog(const QString& title, QWidget* content, const QList<QWidget*>& actions,
                                   qreal maxWidth, QWidget* parent)
    : ResponsiveDialog(headingLabel(title, parent), content, actions, maxWidth, parent) {}

ResponsiveDialog::Spacing ResponsiveDialog::spacingFor(bool phone) {
    return phone ? Spacing{12, 16, 16, 16, 16} : Spacing{32, 24, 24, 24, 20};
}

void ResponsiveDialog::showEvent(QShowEvent* event) {
    // The size was taken before the form finished filling itself in (a subclass sets its parts up
    // after this frame is built): the dialog takes its content's height now.
    if (QWidget* host = hostWindow(this); host != _host) {
        if (_host)
            _host->removeEventFilter(this);
        _host = host;
        if (host)
            host->installEventFilter(this);
    }
    _opening = true;
    fitToWindow();
    takeContentHeight();
    _opening = false;
    QDialog::showEvent(event);
    DialogFocus::takeKeyboard(this);
}

void ResponsiveDialog::takeContentHeight() {
    if (!layout())
        return;
    layout()->activate();
    const int height = qBound(minimumHeight(), sizeHint().height(), maximumHeight());
    if (height != this->height()) {
        // Opening and not placed, the dialog is centred over its window as it shows; a move now would
        // count as placed and keep it where it was made, at the screen's corner.
        const bool placed = !_opening || testAttribute(Qt::WA_Moved);
        const QPoint centre = geometry().center();
        resize(width(), height);
        if (placed)
            move(centre - rect().center());
    }
}

bool ResponsiveDialog::eventFilter(QObject* watched, QEvent* event) {
    // The content's height changed (a sentence under a field, a section shown): once its layouts
    // have run, the dialog grows or shrinks with it, so nothing is cut behind an inner scroll bar.
    if (watched == _scroll->widget() && event->type() == QEvent::LayoutRequest && isVisible() &&
        !_refitting) {
        _refitting = true;
        QTimer::singleShot(0, this, [this] {
            _refitting = false;
            if (isVisible())
                fitToWindow();
        });
    }
    if (watched == _host && event->type() == QEvent::Resize && isVisible()) {
        fitToWindow();
        centreOverHost();
    }
    return QDialog::eventFilter(watched, event);
}

void ResponsiveDialog::setMaxWidth(qreal maxWidth) {
    _maxWidth = maxWidth;
    if (!isVisible())
        return;
    // Wider or narrower while open (a receipt's A4 sheet), it stays centred over its window rather than
    // growing from its left edge past the screen's.
    fitToWindow();
    centreOverHost();
}

void ResponsiveDialog::centreOverHost() {
    if (_host)
        move(_host->mapToGlobal(_host->rect().center()) - rect().center());
}

void ResponsiveDialog::fitToWindow() {
    const QWidget* host = hostWindow(this);
    QSize available = host ? host->size() : QSize();
    if (!available.isValid() && QGuiApplication::primaryScreen())
        available = QGuiApplication::primaryScreen()->availableSize();
    const bool phone = ResponsiveBreakpoints::isPhoneWidth(available.width());
    const Spacing s = spacingFor(phone);

    _title->setContentsMargins(s.heading, s.heading, s.heading, 8);
    _bodyLayout->setContentsMargins(s.body, 12, s.body, 12);
    _actions->setContentsMargins(s.body, 0, s.body, s.buttonsBottom);
    _layout->setContentsMargins(0, 0, 0, 0);

    const int bodyWidth =
        qMax(0, qMin(qRound(_maxWidth), available.width() - 2 * s.edgeHorizontal - 2 * s.body));
    const int dialogWidth = bodyWidth + 2 * s.body;
    setFixedWidth(dialogWidth);
    _content->setFixedWidth(bodyWidth);
    if (isVisible()) { // before it shows, the layouts run as it shows
        settleLayouts(_scroll->widget());
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(_scroll, &request); // the body takes the settled height
    }
    const int contentHeight = _content->heightForWidth(bodyWidth) > 0 ? _content->heightForWidth(bodyWidth)
                                                                      : _content->sizeHint().height();
    // The dialog opens at the height its content needs while the window has room for it, and
    // scrolls only beyond that.
    const int maximum = qMax(0, available.height() - 2 * s.edgeVertical);
    const int room = maximum - _title->sizeHint().height() - _actions->sizeHint().height();
    _scroll->setMinimumHeight(qMax(0, qMin(contentHeight + 24, room)));
    setMaximumHeight(maximum);
    if (isVisible())
        takeContentHeight();
}
