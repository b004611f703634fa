/*
 * Sets up the invoice table and turns clicks, row activation and action buttons into two signals
 * that carry the sale id. It opens nothing itself; whoever connects to the signals does.
 */
#include "features/sales/presentation/widgets/sales_invoices_desktop_table.h"

#include "core/widgets/badge_delegate.h"
#include "core/widgets/emphasis_cell_delegate.h"
#include "core/widgets/row_actions_delegate.h"
#include "core/widgets/weighted_header_view.h"
#include "features/sales/presentation/models/sales_invoice_table_model.h"

using Model = SalesInvoiceTableModel;

// The same keys name the actions in the constructor and are compared when one is triggered, so
// both places stay in step.
const QString SalesInvoicesDesktopTable::viewKey = QStringLiteral("view");
const QString SalesInvoicesDesktopTable::returnKey = QStringLiteral("return");

SalesInvoicesDesktopTable::SalesInvoicesDesktopTable(SalesInvoiceTableModel* invoices, QWidget* parent)
    : DataTable(parent),
      _actions(new RowActionsDelegate(
          {{viewKey, QStringLiteral("visibility"), QStringLiteral("View Details"), CellTone::primary},
           {returnKey, QStringLiteral("undo"), QStringLiteral("Process Return (Credit Note)"),
            CellTone::warning}},
          this)) {
    setObjectName(QStringLiteral("sales_invoices_table"));
    // Comes before the columns are hidden, as a header ignores requests to hide sections it does
    // not have yet.
    setModel(invoices);
    // Weights go by column position, so this list has to follow the order of the model's columns.
    setColumnWeights({3, 2, 4, 2, 2, 2, 3, 2, 0, 0, 0, 0});
    setWholeColumns({Model::InvoiceColumn, Model::DateColumn, Model::ItemsColumn, Model::TaxableColumn,
                     Model::TaxColumn, Model::TotalColumn, Model::ModeColumn});
    // The card layout uses the icon and subtitle columns of this model; the table leaves them out.
    for (const int hidden : {Model::IconColumn, Model::SubtitleColumn, Model::ItemCountColumn})
        hideColumn(hidden);
    for (const int column : {int(Model::InvoiceColumn), int(Model::TotalColumn)})
        setItemDelegateForColumn(column,
                                 new EmphasisCellDelegate(EmphasisCellDelegate::Emphasis::bold, this));
    setItemDelegateForColumn(Model::ItemsColumn, new BadgeDelegate(this));
    setItemDelegateForColumn(Model::ModeColumn, new BadgeDelegate(this));
    setActionsColumn(Model::ActionsColumn, _actions);
    weightedHeader()->setFixedColumnWidth(Model::ActionsColumn, 90);
    connect(_actions, &RowActionsDelegate::triggered, this, [this](const QString& key, const QString& id) {
        // Any key other than returnKey counts as a view request, so a further action needs its own
        // branch here.
        if (key == returnKey)
            emit returnRequested(id);
        else
            emit viewRequested(id);
    });
    connect(this, &DataTable::rowActivated, this, &SalesInvoicesDesktopTable::viewRequested);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // The actions column is left out, or pressing the return button would request the details
        // as well.
        if (index.column() != Model::ActionsColumn)
            emit viewRequested(index.data(TableModelBase::IdRole).toString());
    });
}
