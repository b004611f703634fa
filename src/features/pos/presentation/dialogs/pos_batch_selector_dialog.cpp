#include "features/pos/presentation/dialogs/pos_batch_selector_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "features/pos/presentation/models/pos_batch_list_model.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "features/pos/presentation/widgets/pos_batch_card_delegate.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>

#include <algorithm>

namespace {
QWidget* heading(const QString& productName) {
    const AppTheme theme = AppTheme::current();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(
        AppIcons::label(QStringLiteral("inventory_2"), 24, theme.color(AppTheme::ColorRole::primary), row));
    auto* text = new QLabel(QStringLiteral("Select Batch for ") + productName, row);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setFont(theme.textStyle(AppTheme::TextRole::titleLarge).font());
    layout->addWidget(text, 1);
    return row;
}

QPushButton* closeButton() {
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("batch_selector_close"));
    close->setAutoDefault(false);
    return close;
}
} // namespace

PosBatchSelectorDialog::PosBatchSelectorDialog(const Product& product, PosProvider& pos,
                                               const QString& currencySymbol, int quantity, QWidget* parent)
    : ResponsiveDialog(heading(product.name), new QListView, {closeButton()}, maxWidth, parent), _pos(pos),
      _quantity(std::max(quantity, 1)), _model(new PosBatchListModel(product, currencySymbol, this)),
      _list(findChild<QListView*>()) {
    setWindowTitle(QStringLiteral("Select Batch"));
    _list->setObjectName(QStringLiteral("batch_list"));
    _list->setModel(_model);
    auto* delegate = new PosBatchCardDelegate(_list);
    _list->setItemDelegate(delegate);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setUniformItemSizes(true);
    _list->viewport()->setAutoFillBackground(false);
    _list->setMouseTracking(true);
    // Long lists scroll inside the dialog; short ones take the height they need.
    _list->setMinimumHeight(qMin(int(_model->rowCount()), 5) * PosBatchCardDelegate::cardHeight + 4);
    if (_model->rowCount() > 0)
        _list->setCurrentIndex(_model->index(qMax(0, _model->fefoRow())));
    connect(delegate, &PosBatchCardDelegate::pressed, this, &PosBatchSelectorDialog::addRow);
    connect(findChild<QPushButton*>(QStringLiteral("batch_selector_close")), &QPushButton::clicked, this,
            &QDialog::reject);
    setFocusProxy(_list);
}

bool PosBatchSelectorDialog::addRow(int row) {
    if (row < 0 || row >= _model->rowCount() || _pos.isSubmitting())
        return false;
    const ProductBatch& batch = _model->batchAt(row);
    if (batch.currentStock <= 0 || !_pos.addToCart(_model->product(), batch, _quantity))
        return false;
    accept();
    return true;
}

void PosBatchSelectorDialog::showEvent(QShowEvent* event) {
    ResponsiveDialog::showEvent(event);
    // The cards take ↑/↓ and Enter at once: without this the scroll area around them has the focus
    // first and the cashier must press Tab.
    _list->setFocus(Qt::ActiveWindowFocusReason);
}

void PosBatchSelectorDialog::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        _list->currentIndex().isValid()) {
        addRow(_list->currentIndex().row());
        return;
    }
    ResponsiveDialog::keyPressEvent(event);
}
