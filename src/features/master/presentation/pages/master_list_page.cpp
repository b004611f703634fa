/*
 * Runs a list screen whose texts and options come from a MasterKind and whose data and writes go
 * through a MasterBook. The holder's change signal leads to follow(), which refills the model and
 * picks the view to show. Card actions travel the other way, through onAction() to the form, the
 * confirmation or the restore call. Rows are addressed by id and looked up in the model when
 * needed, since a reload can move or remove them.
 */
#include "features/master/presentation/pages/master_list_page.h"

#include "core/providers/master_list_state_holder.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/chip.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/master_list_header.h"
#include "core/widgets/search_field.h"
#include "core/widgets/snack_bar.h"
#include "features/master/presentation/models/master_table_model.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString editKey = QStringLiteral("edit");
const QString deactivateKey = QStringLiteral("deactivate");
const QString restoreKey = QStringLiteral("restore");

// An index without a row yields a default MasterRow, which counts as not deactivated.
MasterRow rowAt(const QModelIndex& index) {
    return index.data(TableModelBase::RowRole).value<MasterRow>();
}

CardLayout cardLayout(const MasterKind& kind) {
    CardLayout layout;
    layout.title = MasterTableModel::NameColumn;
    layout.subtitle = MasterTableModel::SubtitleColumn;
    layout.badge = MasterTableModel::StatusColumn;
    if (kind.hasNotes)
        layout.lines = {MasterTableModel::NotesColumn};
    layout.leading = MasterTableModel::AvatarColumn;
    layout.leadingIsText = kind.avatarIsText;
    layout.leadingSquare = kind.squareAvatar;
    layout.retired = [](const QModelIndex& index) { return rowAt(index).deactivated; };
    return layout;
}
} // namespace

// The members are initialised in declaration order, so _kind is already filled when cardLayout()
// reads it; the parameter `kind` has been moved from by then.
MasterListPage::MasterListPage(MasterKind kind, MasterBook book, QWidget* parent)
    : QWidget(parent), _kind(std::move(kind)), _book(std::move(book)), _model(new MasterTableModel(this)),
      _frame(new ListPageFrame), _cards(new CardListView(cardLayout(_kind))) {
    setObjectName(_kind.objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    QList<RowAction> actions{
        {editKey, QStringLiteral("edit"), QStringLiteral("Edit"), CellTone::primary},
        {deactivateKey, QStringLiteral("delete"), _kind.deactivateTip, CellTone::error},
    };
    if (_kind.restorable)
        actions.append({restoreKey, QStringLiteral("restore"), QStringLiteral("Restore"), CellTone::success});
    _cards->setModel(_model);
    _cards->setActions(actions);
    // A live row is edited or deactivated; a deactivated one only restored, where that is possible.
    _cards->cardDelegate()->setShownIf([](const QModelIndex& index, const QString& key) {
        // For a live row the left side is false, so edit and deactivate show and restore does not;
        // for a deactivated row it is the reverse. Where restore was not added, a deactivated card
        // therefore has no action at all.
        return rowAt(index).deactivated == (key == restoreKey);
    });
    connect(_cards, &CardListView::actionTriggered, this, &MasterListPage::onAction);
    connect(_cards, &CardListView::rowActivated, this, [this](const QString& id) {
        // Activation bypasses the action filter above, so the deactivated state is tested again
        // here.
        const int row = _model->rowOfId(id);
        if (row >= 0 && !_model->rowAt(row).deactivated)
            showFormDialog(id);
    });

    // buildHeader() sets _search and _header, which are null until then; it must run before
    // setFocusProxy() and the first follow().
    _frame->setHeader(buildHeader());
    _frame->setViews(_cards);
    _frame->setEmptyTexts(_kind.emptyTitle, _kind.emptyHint);
    _frame->emptyState()->setIcon(_kind.emptyIcon);
    _frame->setLoadingText(_kind.loadingText);
    connect(_frame, &ListPageFrame::retryRequested, this, [this] { _book.reload(); });
    connect(_book.holder, &ListStateHolder::changed, this, &MasterListPage::follow);
    setFocusProxy(_search);
    // Shows the holder's present state at once, since a change emitted before the connection above
    // would not have reached the page.
    follow();
}

QWidget* MasterListPage::buildHeader() {
    _includeDeleted = new Chip(QStringLiteral("Include Deactivated"));
    _includeDeleted->setCheckable(true);
    _header = new MasterListHeader(*_book.holder, _kind.searchHint, _kind.addButton, _includeDeleted);
    _search = _header->searchField();
    _add = _header->addButton();
    _add->setObjectName(QStringLiteral("master_add"));
    _add->setIcon(AppIcons::icon(_kind.addIcon, Qt::white, 18));
    connect(_add, &QPushButton::clicked, this, [this] { showFormDialog(std::nullopt); });
    _total = _header->totalLabel();
    _total->setObjectName(QStringLiteral("master_total"));
    return _header;
}

// While loading it returns before touching the model, so the previous rows stay there until the
// new ones are ready. Afterwards the rows are set first, because the total and the empty test both
// read the model's new count.
void MasterListPage::follow() {
    const MasterListStateHolder& holder = *_book.holder;
    _header->showIncludeDeleted();
    if (holder.isLoading()) {
        _frame->setState(ListPageFrame::State::loading);
        return;
    }
    _model->setRows(_book.rows());
    _header->showTotal(_model->rowCount());
    // A refused write leaves the list as it was read: its reason is said where the write was asked
    // (the form, a toast), and only a list that could not be read gives way to the failure.
    _frame->showLoaded(holder.loadError(), _model->rowCount() == 0);
}

void MasterListPage::onAction(const QString& key, const QString& id) {
    if (key == editKey)
        showFormDialog(id);
    else if (key == deactivateKey)
        confirmDeactivate(id);
    else if (key == restoreKey && _book.restore && !_book.restore(id))
        showWriteFailure();
}

void MasterListPage::showWriteFailure() {
    SnackBar::show(this, _book.holder->error().value_or(QString()), SnackBar::Kind::failure);
}

void MasterListPage::showFormDialog(const std::optional<QString>& id) {
    // An id that has left the list opens nothing; an add has no id and skips this test.
    if (id && _model->rowOfId(*id) < 0)
        return;
    FormDialog* dialog = _book.form(id, this);
    if (!dialog)
        return;
    // open() returns without waiting for the user, so the dialog has to delete itself on closing,
    // and no result can be read here.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void MasterListPage::confirmDeactivate(const QString& id) {
    const int at = _model->rowOfId(id);
    // This method is public, so it does not rely on the card having hidden the action for a
    // deactivated row.
    if (at < 0 || _model->rowAt(at).deactivated)
        return;
    const QColor red = AppTheme::current().color(AppTheme::ColorRole::error);
    // The question is worded from the row as it is now, but the callback keeps the id rather than
    // `at`: a reload while the question is open could put another row at that position.
    AppConfirmDialog::show(this, _kind.confirmTitle, _kind.confirmMessage(_model->rowAt(at)),
                           _kind.confirmLabel, red, AppConfirmDialog::now([this, id] {
                               if (!_book.deactivate(id))
                                   showWriteFailure();
                           }));
}
