#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractItemView;

// Keeps a view's current row across a reload of its model: before a model reset it notes the id
// (IdRole) of the current row, after it makes the row with that id current again and scrolls it
// into view. A view calls attach() each time its model is set.
class CurrentRowKeeper : public QObject {
    Q_OBJECT
public:
    explicit CurrentRowKeeper(QAbstractItemView* view);

    void attach();
    // The id of the view's current row ("" when none).
    QString currentId() const;
    // Makes the row with this id current; false when no row has it.
    bool setCurrentId(const QString& id);

private:
    QAbstractItemView* _view;
    QString _keptId;
    QList<QMetaObject::Connection> _connections;
};
