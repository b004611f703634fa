/*
 * Builds two rows of controls over a state holder and keeps the switch and the holder in step. A
 * click travels from the switch to the holder; showIncludeDeleted() brings the holder's setting
 * back to the switch. The total is only what showTotal() was last given. The holder is kept by
 * reference, so it must outlive the header.
 */
#include "core/widgets/master_list_header.h"

#include "core/providers/master_list_state_holder.h"
#include "core/widgets/search_field.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MasterListHeader::MasterListHeader(MasterListStateHolder& holder, const QString& searchHint,
                                   const QString& addText, QAbstractButton* includeDeleted, QWidget* parent)
    : QWidget(parent), _holder(holder), _includeDeleted(includeDeleted) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);

    auto* first = new QHBoxLayout;
    _search = new SearchField(searchHint);
    _search->bind(holder, SearchField::OnShow::resetHolderQuery);
    first->addWidget(_search, 1);
    _add = new QPushButton(addText);
    first->addWidget(_add);
    rows->addLayout(first);

    auto* second = new QHBoxLayout;
    // Set before the connection is made, so taking over the holder's setting does not toggle it.
    _includeDeleted->setChecked(holder.includeDeleted());
    connect(_includeDeleted, &QAbstractButton::toggled, this, [this](bool on) {
        // Skips a change the holder already has, so a switch that merely catches up does not start
        // another toggle.
        if (on != _holder.includeDeleted())
            _holder.toggleIncludeDeleted(on);
    });
    second->addWidget(_includeDeleted);
    second->addStretch();
    _total = new QLabel;
    second->addWidget(_total);
    rows->addLayout(second);
}

void MasterListHeader::showIncludeDeleted() {
    // Blocks every signal of the button for this scope, so other listeners to toggled() don't hear
    // of the change either.
    const QSignalBlocker block(_includeDeleted);
    _includeDeleted->setChecked(_holder.includeDeleted());
}

void MasterListHeader::showTotal(int count) {
    _total->setText(QStringLiteral("Total: %1").arg(count));
}
