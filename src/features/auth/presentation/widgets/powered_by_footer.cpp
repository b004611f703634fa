/*
 * Lays the words and the branding image side by side, with a stretch at each end that keeps the
 * pair centred as the footer widens.
 */
#include "features/auth/presentation/widgets/powered_by_footer.h"

#include "core/widgets/app_assets.h"

#include <QHBoxLayout>
#include <QLabel>

PoweredByFooter::PoweredByFooter(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    auto* text = new QLabel(QStringLiteral("Powered by  "), this);
    text->setTextFormat(Qt::PlainText);
    row->addWidget(text);
    row->addWidget(AppAssets::brandingImage(16, this));
    row->addStretch();
}
