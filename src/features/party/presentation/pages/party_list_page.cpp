/*
 * Builds the supplier or customer list screen and connects it to the calls of its PartyBook. One
 * PartyTableModel feeds both the table and the cards, so refilling it in follow() renews both
 * views. Data comes in when the holder signals changed, which runs follow(); user input goes out
 * through onAction and showFormDialog, which look an id up in the model and then add, update or
 * deactivate through the book. No write alters the model itself, so rows change only when follow()
 * reads the book again. The constructor already uses the holder and runs follow(), so the book
 * must be filled in before the page is made.
 */
#include "features/party/presentation/pages/party_list_page.h"

#include "core/providers/master_list_state_holder.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/badge_delegate.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/data_table.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/master_list_header.h"
#include "core/widgets/row_actions_delegate.h"
#include "core/widgets/search_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/toggle_switch.h"
#include "features/party/data/party_fields.h"
#include "features/party/presentation/dialogs/party_form_dialog.h"
#include "features/party/presentation/models/party_kind.h"
#include "features/party/presentation/models/party_table_model.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using Field = PartyTableModel::Field;

// These keys tie a row action to its branch in onAction and to the visibility test in the
// constructor, so all three must use the same constant.
const QString editKey = QStringLiteral("edit");
const QString deactivateKey = QStringLiteral("deactivate");

// The actions column and any field not named here fall to 2, so a new Field gets a width without a
// change in this switch.
int weightOf(Field field) {
    switch (field) {
    case Field::name:
    case Field::emailAddress:
    case Field::gstin:
        return 3;
    default:
        return 2;
    }
}

// Column numbers are asked of the model because they shift with the kind of party. Title, subtitle
// and badge are taken without a check, so each kind needs a name, phone and status column.
CardLayout cardLayoutOf(const PartyTableModel& model) {
    CardLayout layout;
    layout.title = model.columnOf(Field::name);
    layout.subtitle = model.columnOf(Field::phone);
    layout.badge = model.columnOf(Field::status);
    // The order here is the order of the lines on the card. For a customer contactPerson gives -1
    // and is skipped, so the first line is the e-mail address.
    for (const Field field : {Field::contactPerson, Field::emailAddress, Field::state, Field::gstin})
        if (const int column = model.columnOf(field); column >= 0)
            layout.lines.append(column);
    return layout;
}

bool isActive(const QModelIndex& index) {
    return index.data(TableModelBase::RowRole).value<PartyRow>().active;
}
} // namespace

// The member order in the header matters: _model is declared before _cards, so it exists when
// cardLayoutOf reads it. The page keeps only a reference to kind, which must outlive it.
PartyListPage::PartyListPage(const PartyKind& kind, PartyBook book, QWidget* parent)
    : QWidget(parent), _kind(kind), _book(std::move(book)), _model(new PartyTableModel(kind, this)),
      _frame(new ListPageFrame), _table(new DataTable), _cards(new CardListView(cardLayoutOf(*_model))) {
    setObjectName(kind.isSupplier ? QStringLiteral("supplier_list_page")
                                  : QStringLiteral("customer_list_page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    const QList<RowAction> actions{
        {editKey, QStringLiteral("edit"), kind.editTip, CellTone::primary},
        {deactivateKey, QStringLiteral("block"), kind.deactivateTip, CellTone::error},
    };
    // Deactivate is hidden on a row that is already inactive; any other key is shown on each row.
    // Table and cards share this test so that they offer the same actions.
    const auto shown = [](const QModelIndex& index, const QString& key) {
        return key != deactivateKey || isActive(index);
    };

    _table->setModel(_model);
    QList<int> weights;
    // The weights are matched to columns by position, so one is added for each column in turn,
    // with none skipped.
    for (int column = 0; column < _model->columnCount(); ++column)
        weights.append(weightOf(_model->fieldAt(column)));
    _table->setColumnWeights(weights);
    _table->setWholeColumns({_model->columnOf(Field::phone), _model->columnOf(Field::state),
                             _model->columnOf(Field::gstin), _model->columnOf(Field::status)});
    _table->setItemDelegateForColumn(_model->columnOf(Field::status), new BadgeDelegate(_table));
    auto* rowActions = new RowActionsDelegate(actions, _table);
    rowActions->setShownIf(shown);
    _table->setActionsColumn(_model->columnOf(Field::actions), rowActions);
    connect(rowActions, &RowActionsDelegate::triggered, this, &PartyListPage::onAction);
    connect(_table, &DataTable::rowActivated, this, [this](const QString& id) { showFormDialog(id); });
    // A click in the actions column belongs to the delegate, which reports it through triggered;
    // without this test it would open the form as well.
    connect(_table, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() != _model->columnOf(Field::actions))
            showFormDialog(_model->idAt(index.row()));
    });

    _cards->setModel(_model);
    _cards->setActions(actions);
    _cards->cardDelegate()->setShownIf(shown);
    connect(_cards, &CardListView::actionTriggered, this, &PartyListPage::onAction);

    // buildHeader() sets _header and _search, so it has to run before setFocusProxy and follow()
    // below.
    _frame->setHeader(buildHeader());
    _frame->setViews(_table, _cards);
    _frame->setEmptyTexts(kind.emptyTitle, kind.emptyHint);
    _frame->setLoadingText(kind.loadingText);
    connect(_frame, &ListPageFrame::retryRequested, this, [this] { _book.reload(); });
    connect(_book.holder, &ListStateHolder::changed, this, &PartyListPage::follow);
    setFocusProxy(_search);
    // The signal tells only of later changes, so the state the holder already has is drawn once
    // here.
    follow();
}

// Fills the header pointers that the accessors hand out and follow() relies on.
QWidget* PartyListPage::buildHeader() {
    _includeDeleted = new ToggleSwitch(QStringLiteral("Include Deactivated"));
    _header = new MasterListHeader(*_book.holder, _kind.searchHint, _kind.addButton, _includeDeleted);
    _search = _header->searchField();
    _add = _header->addButton();
    _add->setObjectName(QStringLiteral("party_add"));
    connect(_add, &QPushButton::clicked, this, [this] { showFormDialog(std::nullopt); });
    _total = _header->totalLabel();
    _total->setObjectName(QStringLiteral("party_total"));
    return _header;
}

// While a load runs only the frame changes: the model and the total keep what the last load gave
// them.
void PartyListPage::follow() {
    const MasterListStateHolder& holder = *_book.holder;
    if (holder.isLoading()) {
        _frame->setState(ListPageFrame::State::loading);
        return;
    }
    // The rows go in first because the total and the empty test below both read the model's row
    // count.
    _model->setRows(_book.rows());
    _header->showTotal(_model->rowCount());
    _header->showIncludeDeleted();
    // A refused write leaves the list as it was read: its reason is said where the write was asked
    // (the form, a toast), and only a list that could not be read gives way to the failure.
    _frame->showLoaded(holder.loadError(), _model->rowCount() == 0);
}

// Gives a copy, so a caller can keep the party while a reload replaces the rows. An id that is not
// in the current list gives nullopt.
std::optional<PartyRow> PartyListPage::rowOf(const QString& id) const {
    const int row = _model->rowOfId(id);
    if (row < 0)
        return std::nullopt;
    return _model->rowAt(row);
}

void PartyListPage::onAction(const QString& key, const QString& id) {
    if (key == editKey)
        showFormDialog(id);
    else if (key == deactivateKey)
        confirmDeactivate(id);
}

void PartyListPage::showFormDialog(const std::optional<QString>& id) {
    std::optional<PartyRow> party;
    if (id) {
        party = rowOf(*id);
        // Without this return an id that has left the list would go on with an empty party and
        // open the form for adding a new one.
        if (!party)
            return;
    }
    // A refused write shows its reason inside the form, under the field it is about.
    const auto refusal = [this](bool written) -> std::optional<QString> {
        if (written)
            return std::nullopt;
        return _book.holder->error().value_or(QStringLiteral("The party could not be saved."));
    };
    PartyFormDialog::Submit submit;
    if (party) {
        // The form submits after this method has returned, so the lambda holds its own copies of
        // the id and of refusal instead of references to locals.
        submit = [this, refusal, partyId = party->id](const PartyFields& fields) {
            return refusal(_book.update(partyId, fields));
        };
    } else {
        submit = [this, refusal](const PartyFields& fields) { return refusal(_book.add(fields)); };
    }
    auto* dialog = new PartyFormDialog(_kind, party, std::move(submit), this);
    // open() returns at once, so the dialog lives on the heap and deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void PartyListPage::confirmDeactivate(const QString& id) {
    const std::optional<PartyRow> party = rowOf(id);
    // Checked again here because the method is public and can be called without the row action
    // that hides itself on inactive rows.
    if (!party || !party->active)
        return;
    const QString message = _kind.confirmLead + QLatin1Char('"') + party->name + QStringLiteral("\"?");
    const QColor red = AppTheme::current().color(AppTheme::ColorRole::error);
    AppConfirmDialog::show(this, _kind.confirmTitle, message, QStringLiteral("Deactivate"), red,
                           AppConfirmDialog::now([this, partyId = party->id] {
                               // Success needs no message here, as the row changes when the holder
                               // signals and follow() runs.
                               if (!_book.deactivate(partyId))
                                   SnackBar::show(this, _book.holder->error().value_or(QString()),
                                                  SnackBar::Kind::failure);
                           }));
}
