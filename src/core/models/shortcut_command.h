#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <Qt>

#include <optional>

enum class ShortcutCategory {
    navigation, // opens a shell route
    actions,    // triggers an action
};

// One keyboard command with its default combination and the user's override, if any. Modifier names
// are "Control", "Shift", "Alt" and "Meta" (the Windows key); a key is one character, "F1".."F12",
// "Enter", "Escape" or "Space", compared without regard to case. Immutable: changes make copies.
class ShortcutCommand {
public:
    ShortcutCommand(QString id, QString label, QString description, ShortcutCategory category,
                    QStringList defaultModifiers, QString defaultKey,
                    std::optional<QString> route = std::nullopt);

    QString id() const { return _id; }
    QString label() const { return _label; }
    QString description() const { return _description; }
    ShortcutCategory category() const { return _category; }
    QStringList defaultModifiers() const { return _defaultModifiers; }
    QString defaultKey() const { return _defaultKey; }
    std::optional<QStringList> customModifiers() const { return _customModifiers; }
    std::optional<QString> customKey() const { return _customKey; }
    std::optional<QString> route() const { return _route; }

    // The custom values when present, else the defaults; modifiers and key fall back independently.
    QStringList effectiveModifiers() const { return _customModifiers.value_or(_defaultModifiers); }
    QString effectiveKey() const { return _customKey.value_or(_defaultKey); }
    bool isCustomized() const { return _customKey.has_value(); }

    // The stored override: {"id", "customModifiers" (array or null), "customKey"}, in that order.
    QString toJson() const;
    // The default command with a stored override applied; a null or missing member keeps the default.
    // Nothing when a member has the wrong type (modifiers not an array of texts, key not a text).
    static std::optional<ShortcutCommand> fromCustomJson(const ShortcutCommand& defaultCommand,
                                                         const QJsonObject& stored);
    // With resetToDefault both custom values go, whatever else is given; otherwise each given value
    // replaces the current one.
    ShortcutCommand copyWith(std::optional<QString> customKey = std::nullopt,
                             std::optional<QStringList> customModifiers = std::nullopt,
                             bool resetToDefault = false) const;

    // Sorted modifiers joined with "+", then "_" and the upper-case key: Control and Shift with p give
    // "Control+Shift_P". Used to find two commands with the same combination.
    static QString generateSignature(const QStringList& modifiers, const QString& key);
    // "Ctrl + Shift + P": the effective modifiers in stored order ("Control" as "Ctrl", "Meta" as "Win").
    QString displayLabel() const;
    // "Ctrl+Enter", "F8": the same, compact and with the key as a keyboard names it, for a button's
    // or a tooltip's hint.
    QString hintLabel() const;

    // Whether a pressed Qt key with exactly these Control/Shift/Alt/Meta modifiers held is this
    // command's combination. The keypad flag is not a modifier here, so keypad Enter counts as Enter.
    bool matches(int key, Qt::KeyboardModifiers modifiers) const;
    // The Qt key of "F1".."F12" (exact, upper case), else nothing.
    static std::optional<int> _resolveFunctionKey(const QString& text);
    // The label of a pressed key: its character for character keys ("P", ",", " "), else its name
    // ("F5", "Enter", "Escape"); empty for keys no command can use.
    static QString keyLabel(int key);
    // Why a combination can't be bound, or nothing when it can. A binding needs Control, Alt or Meta,
    // except F1 to F12, so typing (letters, Enter in a dialog, Space on a button, Escape, Tab) never
    // runs a command.
    static std::optional<QString> bindingRefusal(const QStringList& modifiers, const QString& key);

private:
    // The effective modifiers as a keyboard names them ("Ctrl", "Shift", "Alt", "Win").
    QStringList modifierNames() const;

    QString _id;
    QString _label;
    QString _description;
    ShortcutCategory _category;
    QStringList _defaultModifiers;
    QString _defaultKey;
    std::optional<QStringList> _customModifiers;
    std::optional<QString> _customKey;
    std::optional<QString> _route;
};
