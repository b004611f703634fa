/*
 * Holds a list screen in one scrolling column with two nested stacks. The outer stack picks the
 * content, empty, error or loading page from setState(); the inner one, which is the content page,
 * picks the wide or narrow view from the frame's width. The two choices are independent, so a
 * resize while loading already prepares the view that appears later. Width changes run from
 * resizeEvent() through applyWidth() to showView().
 */
#include "core/widgets/list_page_frame.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/app_loading_state.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

// The initialisers use members set before them (_body for _layout, _states for _views, _error for
// its label and button), so the declaration order in the class must keep these dependencies.
ListPageFrame::ListPageFrame(QWidget* parent)
    : QWidget(parent), _scroll(new QScrollArea(this)), _body(new QWidget), _layout(new QVBoxLayout(_body)),
      _states(new QStackedWidget(_body)), _views(new QStackedWidget(_states)),
      _empty(
          new AppEmptyState(QStringLiteral("inbox"), QStringLiteral("Nothing here yet"), QString(), _states)),
      _error(new QWidget(_states)), _errorText(new QLabel(_error)),
      _retry(new QPushButton(QStringLiteral("Retry"), _error)),
      _loading(new AppLoadingState(QStringLiteral("Loading..."), _states)) {
    setObjectName(QStringLiteral("list_page_frame"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_scroll);
    _scroll->setFrameShape(QFrame::NoFrame);
    // The body fills the viewport and scrolls only once its minimum height no longer fits, which
    // makes the minimum set on _states below decide when scrolling starts.
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not a stop of its own on the Tab road: the fields and lists inside it are.
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setWidget(_body);
    _layout->setContentsMargins(24, 24, 24, 24);
    _layout->setSpacing(16);
    _states->setMinimumHeight(listMinimumHeight);
    // The stretch gives spare height to the states; the header and KPI area are inserted without
    // any.
    _layout->addWidget(_states, 1);

    auto* errorColumn = new QVBoxLayout(_error);
    errorColumn->addStretch();
    errorColumn->addWidget(AppIcons::label(QStringLiteral("error_outline"), 48,
                                           AppTheme::of(this).color(AppTheme::ColorRole::error), _error),
                           0, Qt::AlignHCenter);
    _errorText->setObjectName(QStringLiteral("list_page_error"));
    _errorText->setTextFormat(Qt::PlainText);
    _errorText->setWordWrap(true);
    _errorText->setAlignment(Qt::AlignCenter);
    errorColumn->addWidget(_errorText);
    _retry->setProperty("variant", "outlined");
    errorColumn->addWidget(_retry, 0, Qt::AlignHCenter);
    errorColumn->addStretch();
    connect(_retry, &QPushButton::clicked, this, &ListPageFrame::retryRequested);

    // The first page added becomes the current one, which agrees with the initial State::content.
    _states->addWidget(_views);
    _states->addWidget(_empty);
    _states->addWidget(_error);
    _states->addWidget(_loading);
}

// Deletes the previous header, so pointers to it end here. Index 0 keeps the header on top even
// when the KPI area was set first.
void ListPageFrame::setHeader(QWidget* header) {
    delete _header;
    _header = header;
    _layout->insertWidget(0, header);
}

void ListPageFrame::setKpiArea(QWidget* area) {
    delete _kpis;
    _kpis = area;
    // A column made by kpiColumn() belonged to the area just deleted; clearing the pointer makes
    // the next kpiColumn() call build a new one.
    _kpiColumn = nullptr;
    _layout->insertWidget(_header ? 1 : 0, area);
}

QVBoxLayout* ListPageFrame::kpiColumn() {
    if (_kpiColumn)
        return _kpiColumn;
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    setKpiArea(area);
    // Stored only after setKpiArea(), which resets _kpiColumn to null.
    _kpiColumn = column;
    return column;
}

void ListPageFrame::setViews(QWidget* wide, QWidget* narrow) {
    _wide = wide;
    _narrowView = narrow;
    _views->addWidget(wide);
    if (narrow)
        _views->addWidget(narrow);
    // The first view added becomes current by itself, so a frame that is already narrow needs the
    // switch here.
    showView();
}

void ListPageFrame::setEmptyTexts(const QString& title, const QString& subtitle) {
    _empty->setTexts(title, subtitle);
}

void ListPageFrame::setLoadingText(const QString& message) {
    _loading->setMessage(message);
}

void ListPageFrame::setState(State state) {
    _state = state;
    // Content is the starting choice, so its case has nothing to assign.
    QWidget* shown = _views;
    switch (state) {
    case State::empty:
        shown = _empty;
        break;
    case State::error:
        shown = _error;
        break;
    case State::loading:
        shown = _loading;
        break;
    case State::content:
        break;
    }
    _states->setCurrentWidget(shown);
}

// The label keeps its text after the state moves on, so errorText() tells the last message, not
// whether an error is showing.
void ListPageFrame::showError(const QString& message) {
    _errorText->setText(message);
    setState(State::error);
}

void ListPageFrame::showLoaded(const std::optional<QString>& error, bool empty) {
    // An error wins over `empty`: a failed load with no rows shows the message, not the empty
    // state.
    if (error)
        showError(*error);
    else
        setState(empty ? State::empty : State::content);
}

QString ListPageFrame::errorText() const {
    return _errorText->text();
}

QWidget* ListPageFrame::currentView() const {
    // Without a narrow view the wide one serves every width.
    return _narrow && _narrowView ? _narrowView : _wide;
}

void ListPageFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth(event->size().width());
}

void ListPageFrame::applyWidth(int width) {
    const bool narrow = width < narrowWidth;
    // Acts only when the width crosses the limit: 900 is wide, 899 narrow. The constructor's
    // margins of 24 match the initial wide setting, so a first wide resize changes nothing.
    if (narrow == _narrow)
        return;
    _narrow = narrow;
    const int margin = narrow ? 16 : 24;
    _layout->setContentsMargins(margin, margin, margin, margin);
    showView();
    // Sent last, so a listener already finds the new currentView() and margins.
    emit narrowChanged(narrow);
}

void ListPageFrame::showView() {
    QWidget* target = currentView();
    if (!target || _views->currentWidget() == target)
        return;
    // The other view on the same model takes over the current row, and the focus if it had it.
    auto* from = qobject_cast<QAbstractItemView*>(_views->currentWidget());
    auto* to = qobject_cast<QAbstractItemView*>(target);
    // Read before the switch, because hiding the old view takes its focus away.
    const bool hadFocus = from && from->hasFocus();
    if (from && to && from->model() == to->model() && from->currentIndex().isValid()) {
        const QModelIndex current = from->currentIndex();
        // A QListView shows a single model column, so its current index has to lie in that one;
        // other views get column 0. Only the row is carried over, looked up at the top level of
        // the model.
        const int column = qobject_cast<QListView*>(to) ? qobject_cast<QListView*>(to)->modelColumn() : 0;
        to->setCurrentIndex(to->model()->index(current.row(), column));
    }
    _views->setCurrentWidget(target);
    if (hadFocus)
        target->setFocus();
}
