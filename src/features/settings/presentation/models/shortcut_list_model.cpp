/*
 * Serves a copied list of commands to a view, one row each. setCommands() replaces the whole list,
 * and data() derives the key caps and the reset tip from the command on each request, so nothing
 * derived can go stale.
 */
#include "features/settings/presentation/models/shortcut_list_model.h"

ShortcutListModel::ShortcutListModel(QObject* parent) : QAbstractListModel(parent) {}

void ShortcutListModel::setCommands(const QList<ShortcutCommand>& commands) {
    // The swap must sit between the two reset calls, so that views drop their old indexes.
    beginResetModel();
    _commands = commands;
    endResetModel();
}

// Control+Shift with key "p" gives "Ctrl", "Shift", "P"; other modifier names pass through
// unchanged.
QStringList ShortcutListModel::keyCaps(const ShortcutCommand& command) {
    QStringList caps;
    for (const QString& modifier : command.effectiveModifiers()) {
        if (modifier == QLatin1String("Control"))
            caps.append(QStringLiteral("Ctrl"));
        else if (modifier == QLatin1String("Meta"))
            caps.append(QStringLiteral("Win"));
        else
            caps.append(modifier);
    }
    caps.append(command.effectiveKey().toUpper());
    return caps;
}

QString ShortcutListModel::resetTip(const ShortcutCommand& command) {
    QStringList parts = command.defaultModifiers();
    parts.append(command.defaultKey());
    return QStringLiteral("Reset to default (") + parts.join(QLatin1Char('+')) + QLatin1Char(')');
}

int ShortcutListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(_commands.size());
}

QVariant ShortcutListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _commands.size())
        return {};
    const ShortcutCommand& command = _commands.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return command.label();
    case IdRole:
        return command.id();
    case DescriptionRole:
        return command.description();
    case KeyCapsRole:
        return keyCaps(command);
    case CustomizedRole:
        return command.isCustomized();
    case ResetTipRole:
        return resetTip(command);
    case CategoryRole:
        return static_cast<int>(command.category());
    default:
        return {};
    }
}
