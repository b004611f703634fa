/*
 * Models a keyboard command whose default combination can be overridden, from stored JSON through
 * key matching to display. Overrides enter through fromCustomJson or copyWith, which return new
 * commands, and the matching and label methods read the effective values, so they follow an
 * override without further work. Keys and modifiers are held as text, which matches compares with
 * a pressed Qt key by way of keyLabel and some special cases. bindingRefusal and generateSignature
 * take a bare combination, so it can be tested before a command holds it.
 */
#include "core/models/shortcut_command.h"

#include "core/utils/ordered_json_writer.h"

#include <QJsonArray>

#include <utility>

namespace {
// Modifier lists are compared with these names case-sensitively, so a list must use this exact
// spelling; "Ctrl" is a display form and would not match.
const QString kControl = QStringLiteral("Control");
const QString kShift = QStringLiteral("Shift");
const QString kAlt = QStringLiteral("Alt");
const QString kMeta = QStringLiteral("Meta");
} // namespace

ShortcutCommand::ShortcutCommand(QString id, QString label, QString description, ShortcutCategory category,
                                 QStringList defaultModifiers, QString defaultKey,
                                 std::optional<QString> route)
    : _id(std::move(id)), _label(std::move(label)), _description(std::move(description)), _category(category),
      _defaultModifiers(std::move(defaultModifiers)), _defaultKey(std::move(defaultKey)),
      _route(std::move(route)) {}

QString ShortcutCommand::toJson() const {
    // Null means no override; an override with no modifiers is written as an empty array, and the
    // two read back differently.
    QJsonValue modifiers = QJsonValue::Null;
    if (_customModifiers)
        modifiers = QJsonArray::fromStringList(*_customModifiers);
    QJsonValue key = QJsonValue::Null;
    if (_customKey)
        key = *_customKey;
    return OrderedJsonWriter::object({{QStringLiteral("id"), _id},
                                      {QStringLiteral("customModifiers"), modifiers},
                                      {QStringLiteral("customKey"), key}});
}

std::optional<ShortcutCommand> ShortcutCommand::fromCustomJson(const ShortcutCommand& defaultCommand,
                                                               const QJsonObject& stored) {
    std::optional<QStringList> modifiers;
    const QJsonValue storedModifiers = stored.value(QStringLiteral("customModifiers"));
    if (!storedModifiers.isNull() && !storedModifiers.isUndefined()) {
        if (!storedModifiers.isArray())
            return std::nullopt;
        QStringList names;
        for (const QJsonValue& name : storedModifiers.toArray()) {
            if (!name.isString())
                return std::nullopt;
            names.append(name.toString());
        }
        // An empty array still sets the override, giving a command without modifiers instead of
        // the default ones.
        modifiers = names;
    }
    std::optional<QString> key;
    const QJsonValue storedKey = stored.value(QStringLiteral("customKey"));
    if (!storedKey.isNull() && !storedKey.isUndefined()) {
        if (!storedKey.isString())
            return std::nullopt;
        key = storedKey.toString();
    }
    // Absent members are passed as empty optionals, which copyWith takes as "leave unchanged".
    return defaultCommand.copyWith(key, modifiers);
}

ShortcutCommand ShortcutCommand::copyWith(std::optional<QString> customKey,
                                          std::optional<QStringList> customModifiers,
                                          bool resetToDefault) const {
    ShortcutCommand copy = *this;
    if (resetToDefault) {
        copy._customKey.reset();
        copy._customModifiers.reset();
        return copy;
    }
    // An empty optional keeps the current value, so a single override can't be cleared this way;
    // resetToDefault drops both.
    if (customKey)
        copy._customKey = std::move(customKey);
    if (customModifiers)
        copy._customModifiers = std::move(customModifiers);
    return copy;
}

QString ShortcutCommand::generateSignature(const QStringList& modifiers, const QString& key) {
    // Sorting a copy makes the order of the modifiers irrelevant: Shift, Control and Control,
    // Shift give the same signature.
    QStringList sorted = modifiers;
    sorted.sort(Qt::CaseSensitive);
    return sorted.join(QLatin1Char('+')) + QLatin1Char('_') + key.toUpper();
}

QStringList ShortcutCommand::modifierNames() const {
    QStringList names;
    for (const QString& modifier : effectiveModifiers()) {
        if (modifier == kControl)
            names.append(QStringLiteral("Ctrl"));
        else if (modifier == kMeta)
            names.append(QStringLiteral("Win"));
        else
            names.append(modifier);
    }
    return names;
}

QString ShortcutCommand::displayLabel() const {
    return (modifierNames() << effectiveKey().toUpper()).join(QStringLiteral(" + "));
}

QString ShortcutCommand::hintLabel() const {
    const QString key = effectiveKey();
    // The + operators bind tighter than <<, so the recased key is appended as one entry: "ESCAPE"
    // becomes "Escape" and "f8" becomes "F8".
    return (modifierNames() << key.left(1).toUpper() + key.mid(1).toLower()).join(QLatin1Char('+'));
}

bool ShortcutCommand::matches(int key, Qt::KeyboardModifiers modifiers) const {
    const QStringList wanted = effectiveModifiers();
    const std::pair<const QString&, Qt::KeyboardModifier> checks[] = {{kControl, Qt::ControlModifier},
                                                                      {kShift, Qt::ShiftModifier},
                                                                      {kAlt, Qt::AltModifier},
                                                                      {kMeta, Qt::MetaModifier}};
    for (const auto& [name, flag] : checks) {
        // Both directions count: a missing wanted modifier fails, and so does an extra one, so
        // Control+P does not match while Shift is also held.
        if (wanted.contains(name) != modifiers.testFlag(flag))
            return false;
    }

    const QString expected = effectiveKey().toUpper();
    // Settles letters, digits and other keys whose label equals the stored text; the cases below
    // cover names that differ from the label.
    if (keyLabel(key).toUpper() == expected)
        return true;
    // A lone "F" also gets in here, but _resolveFunctionKey finds no number for it and the checks
    // go on.
    if (expected.startsWith(QLatin1Char('F')) && expected.size() <= 3) {
        if (const auto functionKey = _resolveFunctionKey(expected))
            return *functionKey == key;
    }
    if (expected == QLatin1String(","))
        return key == Qt::Key_Comma;
    if (expected == QLatin1String("."))
        return key == Qt::Key_Period;
    // Needed for the keypad, whose label is "Numpad Enter" and so fails the comparison above.
    if (expected == QLatin1String("ENTER"))
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    if (expected == QLatin1String("ESCAPE"))
        return key == Qt::Key_Escape;
    // The space bar's label is a blank character, not the word, so it has to be matched by its
    // code.
    if (expected == QLatin1String("SPACE"))
        return key == Qt::Key_Space;
    return false;
}

std::optional<int> ShortcutCommand::_resolveFunctionKey(const QString& text) {
    for (int n = 1; n <= 12; ++n) {
        if (text == QStringLiteral("F%1").arg(n))
            return Qt::Key_F1 + (n - 1);
    }
    return std::nullopt;
}

QString ShortcutCommand::keyLabel(int key) {
    // The function key codes are consecutive, so Key_F5 lies 4 above Key_F1 and gives "F5".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    switch (key) {
    case Qt::Key_Return:
        return QStringLiteral("Enter");
    case Qt::Key_Enter:
        return QStringLiteral("Numpad Enter");
    case Qt::Key_Escape:
        return QStringLiteral("Escape");
    default:
        break;
    }
    // Qt gives character keys (the space bar among them) their Unicode value, letters in upper case.
    if (key > 0 && key <= 0x10FFFF) {
        // The upper bound is the last Unicode code point. Qt's codes for non-character keys such
        // as Tab and the arrows lie above it and end in the empty label.
        const char32_t character = static_cast<char32_t>(key);
        return QString::fromUcs4(&character, 1);
    }
    return {};
}

std::optional<QString> ShortcutCommand::bindingRefusal(const QStringList& modifiers, const QString& key) {
    // Trimming comes first, so " f5 " is judged as "F5" and a key made up of blanks is refused as
    // missing.
    const QString upper = key.trimmed().toUpper();
    if (upper.isEmpty())
        return QStringLiteral("Choose a primary key.");
    if (_resolveFunctionKey(upper))
        return std::nullopt;
    // Shift is left out because Shift with a letter is ordinary typing; Shift+P is refused, while
    // Control+Shift+P passes.
    if (modifiers.contains(kControl) || modifiers.contains(kAlt) || modifiers.contains(kMeta))
        return std::nullopt;
    return QStringLiteral("\"%1\" needs Ctrl, Alt or Win with it; only F1 to F12 can stand alone.")
        .arg(key.trimmed());
}
