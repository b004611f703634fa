/*
 * Builds the whole header in the constructor: the heading over its wrapping line in one column,
 * the refresh button beside it. The button is not connected to anything here, so the screen does
 * that through refreshButton().
 */
#include "core/widgets/page_header.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

PageHeader::PageHeader(const QString& title, const QString& line, const QString& refreshTip, QWidget* parent)
    : QWidget(parent), _refresh(new QToolButton(this)) {
    const AppTheme theme = AppTheme::of(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* heading = new QLabel(title, this);
    // Plain text on both labels shows a title holding < or & as it is instead of reading it as
    // markup.
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(theme.textStyle(AppTheme::TextRole::headlineSmall).font());
    titles->addWidget(heading);
    auto* sub = new QLabel(line, this);
    sub->setTextFormat(Qt::PlainText);
    sub->setWordWrap(true);
    sub->setFont(theme.textStyle(AppTheme::TextRole::bodyMedium).font());
    titles->addWidget(sub);
    row->addLayout(titles, 1);
    _refresh->setIcon(
        AppIcons::icon(QStringLiteral("refresh"), theme.color(AppTheme::ColorRole::primaryText)));
    _refresh->setIconSize(QSize(24, 24));
    _refresh->setToolTip(refreshTip);
    _refresh->setAutoRaise(true);
    // The titles take all the spare width, and the top alignment keeps the button beside the
    // heading when the line wraps.
    row->addWidget(_refresh, 0, Qt::AlignTop);
}
