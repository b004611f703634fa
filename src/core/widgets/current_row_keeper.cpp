/*
 * Carries a view's current row across a model reset by noting its id beforehand and looking it up
 * again afterwards. The handlers belong to one model, so attach() has to be called whenever the
 * view gets another.
 */
#include "core/widgets/current_row_keeper.h"

#include "core/models/table_model_base.h"

#include <QAbstractItemView>
#include <QListView>

CurrentRowKeeper::CurrentRowKeeper(QAbstractItemView* view) : QObject(view), _view(view) {}

void CurrentRowKeeper::attach() {
    // Without this a second attach() would double the handlers, and a former model could still
    // trigger them.
    for (const auto& connection : _connections)
        disconnect(connection);
    _connections.clear();
    QAbstractItemModel* model = _view->model();
    if (!model)
        return;
    // Connected after the view's own handlers, so the restoring runs once the view has reset.
    _connections.append(
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { _keptId = currentId(); }));
    _connections.append(connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // If the id is gone after the reset, setCurrentId changes nothing and the view stays as
        // the reset left it.
        if (!_keptId.isEmpty())
            setCurrentId(_keptId);
        _keptId.clear();
    }));
}

QString CurrentRowKeeper::currentId() const {
    const QModelIndex current = _view->currentIndex();
    return current.isValid() ? current.data(TableModelBase::IdRole).toString() : QString();
}

bool CurrentRowKeeper::setCurrentId(const QString& id) {
    QAbstractItemModel* model = _view->model();
    if (!model || id.isEmpty())
        return false;
    int row = -1;
    if (auto* table = qobject_cast<TableModelBase*>(model)) {
        row = table->rowOfId(id);
    } else {
        // Other models are searched from the first row down, stopping at the first match.
        const QModelIndexList found =
            model->match(model->index(0, 0), TableModelBase::IdRole, id, 1, Qt::MatchExactly);
        row = found.isEmpty() ? -1 : found.first().row();
    }
    if (row < 0)
        return false;
    const auto* list = qobject_cast<const QListView*>(_view);
    // A list view shows a single model column, so the index must lie in that one.
    const QModelIndex index = model->index(row, list ? list->modelColumn() : 0);
    _view->setCurrentIndex(index);
    _view->scrollTo(index);
    return true;
}
