#pragma once

#include "core/models/shortcut_command.h"

#include <QList>
#include <QObject>

#include <optional>

// The program's twenty keyboard commands with the user's overrides, kept in the preferences store
// under "custom_desktop_shortcuts". The shell's key handler and the POS screen ask it what a key press
// means; the shortcut settings list, check and change the combinations here.
class ShortcutProvider : public QObject {
    Q_OBJECT
public:
    static inline const QString preferencesKey = QStringLiteral("custom_desktop_shortcuts");

    // The stored overrides are read here: the store answers synchronously, so the very first key press
    // already sees the user's combinations.
    explicit ShortcutProvider(QObject* parent = nullptr);

    // The effective commands, always in registry order.
    QList<ShortcutCommand> commands() const { return _commands; }
    QList<ShortcutCommand> navigationCommands() const;
    QList<ShortcutCommand> actionCommands() const;

    // The first command, in registry order, whose combination is this key with these modifiers.
    std::optional<ShortcutCommand> matchEvent(int key, Qt::KeyboardModifiers modifiers) const;
    // The first command other than `excludeId` whose effective combination has the same signature as
    // the proposed one (modifier order and key case do not count).
    std::optional<ShortcutCommand> findConflict(const QString& key, const QStringList& modifiers,
                                                const QString& excludeId) const;

    // Each change notifies, then writes the overrides; a failed write keeps the change in memory only.
    // An id no command has, or a combination ShortcutCommand::bindingRefusal refuses, changes nothing
    // (false). The combination becomes the command's alone: the first other command holding it takes
    // over the command's previous combination, so the two swap and both keep that after a restart.
    bool updateShortcut(const QString& id, const QString& key, const QStringList& modifiers);
    void resetShortcut(const QString& id);
    void resetAllToDefaults();

signals:
    void changed();

private:
    static const QList<ShortcutCommand>& _defaultRegistry();
    qsizetype indexOf(const QString& id) const;
    void _persist();
    void _loadFromPreferences();

    QList<ShortcutCommand> _commands;
};
