/*
 * Switches a report between four pages: loading, error, empty and content. Each show method
 * records the state and raises its page, so the two change together. The owner fills the content
 * through the column built here. Pulling on the empty or the content page is relayed as one
 * refreshRequested signal, and the owner decides what to load.
 */
#include "features/reports/presentation/widgets/report_state_stack.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/app_loading_state.h"
#include "core/widgets/pull_to_refresh_area.h"

#include <QLabel>
#include <QVBoxLayout>

ReportStateStack::ReportStateStack(const QString& loadingMessage, const QString& emptyIcon,
                                   const QString& emptyTitle, const QString& emptyHint, QWidget* parent)
    : QStackedWidget(parent), _loading(new AppLoadingState(loadingMessage, this)), _error(new QLabel(this)),
      _emptyPage(new PullToRefreshArea(this)), _area(new PullToRefreshArea(this)) {
    _error->setObjectName(QStringLiteral("report_error"));
    _error->setTextFormat(Qt::PlainText);
    _error->setWordWrap(true);
    _error->setAlignment(Qt::AlignCenter);
    _error->setStyleSheet(
        QStringLiteral("color: %1;").arg(AppTheme::css(AppTheme::light().color(AppTheme::ColorRole::error))));

    // The empty state can be pulled to reload too, as the report it stands for.
    auto* emptyArea = static_cast<PullToRefreshArea*>(_emptyPage);
    // The scroll area resizes its widget to the room it has, so the empty state fills the page.
    // setWidget() also hands over ownership of it.
    emptyArea->setWidgetResizable(true);
    emptyArea->setFrameShape(QFrame::NoFrame);
    emptyArea->setWidget(new AppEmptyState(emptyIcon, emptyTitle, emptyHint));
    connect(emptyArea, &PullToRefreshArea::refreshRequested, this, &ReportStateStack::refreshRequested);

    auto* content = new QWidget;
    _column = new QVBoxLayout(content);
    _column->setContentsMargins(0, 12, 0, 12);
    _column->setSpacing(16);
    _area->setObjectName(QStringLiteral("report_body"));
    _area->setWidgetResizable(true);
    _area->setFrameShape(QFrame::NoFrame);
    // Lets the body take focus by Tab or by click, without which the focus ring set in
    // applyTheme() would not appear.
    _area->setFocusPolicy(Qt::StrongFocus);
    _area->setWidget(content);
    applyTheme();
    connect(_area, &PullToRefreshArea::refreshRequested, this, &ReportStateStack::refreshRequested);

    addWidget(_loading);
    addWidget(_error);
    addWidget(_emptyPage);
    addWidget(_area);
    // A stacked widget starts on the first page added, here the loading one, so the content page
    // has to be raised explicitly.
    showContent();
}

void ReportStateStack::showLoading() {
    _state = State::loading;
    setCurrentWidget(_loading);
}

void ReportStateStack::showError(const QString& message) {
    _state = State::error;
    _error->setText(message);
    setCurrentWidget(_error);
}

void ReportStateStack::showEmpty() {
    _state = State::empty;
    setCurrentWidget(_emptyPage);
}

void ReportStateStack::showContent() {
    _state = State::content;
    setCurrentWidget(_area);
}

void ReportStateStack::changeEvent(QEvent* event) {
    // The base class handles the event first. Then _dark, the mode last applied, goes into the
    // check that decides whether the ring's colour must be worked out again.
    QStackedWidget::changeEvent(event);
    if (AppTheme::followsChange(event, _dark))
        applyTheme();
}

void ReportStateStack::applyTheme() {
    const AppTheme theme = AppTheme::of(this);
    // Recorded on each application so that the next change event is compared with the mode
    // actually in use.
    _dark = theme.isDark();
    // The ring's room is kept while the body has no focus, so the figures do not move when it comes.
    _area->setStyleSheet(QStringLiteral("#report_body { border: 2px solid transparent; border-radius: 8px; "
                                        "background: transparent; }"
                                        "#report_body:focus { border-color: %1; }")
                             .arg(AppTheme::css(theme.focusRingColor())));
}

// The label keeps its text when another page is shown, so this returns the last error even after
// the state has moved on.
QString ReportStateStack::errorText() const {
    return _error->text();
}
