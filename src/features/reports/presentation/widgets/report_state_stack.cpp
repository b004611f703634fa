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
    emptyArea->setWidgetResizable(true);
    emptyArea->setFrameShape(QFrame::NoFrame);
    emptyArea->setWidget(new AppEmptyState(emptyIcon, emptyTitle, emptyHint));
    connect(emptyArea, &PullToRefreshArea::refreshRequested, this, &ReportStateStack::refreshRequested);

    auto* content = new QWidget;
    _column = new QVBoxLayout(content);
    _column->setContentsMargins(0, 12, 0, 12);
    _column->setSpacing(16);
    _area->setWidgetResizable(true);
    _area->setFrameShape(QFrame::NoFrame);
    _area->setWidget(content);
    connect(_area, &PullToRefreshArea::refreshRequested, this, &ReportStateStack::refreshRequested);

    addWidget(_loading);
    addWidget(_error);
    addWidget(_emptyPage);
    addWidget(_area);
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

QString ReportStateStack::errorText() const {
    return _error->text();
}
