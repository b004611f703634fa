/*
 * Centres a prompt and a text-style button between two equal stretches, and passes the button's
 * click on as `activated`, so a page can connect to the row itself.
 */
#include "features/auth/presentation/widgets/auth_link_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

AuthLinkRow::AuthLinkRow(const QString& prompt, const QString& linkText, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    auto* text = new QLabel(prompt, this);
    text->setTextFormat(Qt::PlainText);
    row->addWidget(text);
    _link = new QPushButton(linkText, this);
    _link->setProperty("variant", "text");
    row->addWidget(_link);
    row->addStretch();
    connect(_link, &QPushButton::clicked, this, &AuthLinkRow::activated);
}
