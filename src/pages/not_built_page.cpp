/*
 * Lays out a placeholder page: an icon, the given title and a fixed note, one below the other.
 * Colours and fonts are taken from the theme once, during construction.
 */
#include "pages/not_built_page.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"

#include <QLabel>
#include <QVBoxLayout>

NotBuiltPage::NotBuiltPage(const QString& title, QWidget* parent) : QWidget(parent), _title(title) {
    setObjectName(QStringLiteral("not_built_page"));
    const AppTheme theme = AppTheme::of(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 48, 24, 48);
    column->setSpacing(12);
    // Together with the stretch at the end this keeps the group in the vertical middle.
    column->addStretch();
    column->addWidget(AppIcons::label(QStringLiteral("construction"), 48,
                                      theme.color(AppTheme::ColorRole::secondary), this),
                      0, Qt::AlignHCenter);
    auto* heading = new QLabel(title, this);
    // Plain text shows any angle brackets in a title as they are instead of reading them as
    // markup.
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(theme.textStyle(AppTheme::TextRole::headlineSmall).font());
    column->addWidget(heading);
    auto* note = new QLabel(QStringLiteral("This screen is not built yet."), this);
    note->setTextFormat(Qt::PlainText);
    note->setAlignment(Qt::AlignCenter);
    note->setFont(theme.textStyle(AppTheme::TextRole::bodyMedium).font());
    note->setStyleSheet(
        QStringLiteral("color: %1;").arg(AppTheme::css(theme.color(AppTheme::ColorRole::secondary))));
    column->addWidget(note);
    column->addStretch();
}
