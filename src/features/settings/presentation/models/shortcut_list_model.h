#pragma once

#include "core/models/shortcut_command.h"

#include <QAbstractListModel>
#include <QList>

// The keyboard commands of one group of the shortcuts page, in the order given. Display is the
// label; the other roles give what a row paints and what its actions act on.
class ShortcutListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        DescriptionRole,
        // The parts of the effective combination as key caps: "Ctrl", "Shift", "Alt", "Win", then the key.
        KeyCapsRole,
        CustomizedRole,
        // "Reset to default (Control+Shift+P)": the default as stored, the key alone without modifiers.
        ResetTipRole,
        CategoryRole,
    };

    explicit ShortcutListModel(QObject* parent = nullptr);

    void setCommands(const QList<ShortcutCommand>& commands);
    const QList<ShortcutCommand>& commands() const { return _commands; }

    static QStringList keyCaps(const ShortcutCommand& command);
    static QString resetTip(const ShortcutCommand& command);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<ShortcutCommand> _commands;
};
