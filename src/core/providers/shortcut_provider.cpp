/*
 * Finds the command for a key press and lets the user rebind commands. The working list starts as
 * a copy of the built-in registry, with the stored overrides laid over it by command id. Changes
 * replace entries in place, so the list keeps the registry's length and order, and an index found
 * by indexOf() stays valid throughout a change. Only commands that differ from their defaults are
 * written back, which lets later changes to the built-in combinations reach users who never
 * changed them.
 */
#include "core/providers/shortcut_provider.h"

#include "core/platform/platform.h"
#include "core/platform/preferences_store.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace {
const QString kControl = QStringLiteral("Control");
const QString kShift = QStringLiteral("Shift");
} // namespace

ShortcutProvider::ShortcutProvider(QObject* parent) : QObject(parent), _commands(_defaultRegistry()) {
    // Loading emits no changed(); whoever creates the provider reads the finished list directly.
    _loadFromPreferences();
}

const QList<ShortcutCommand>& ShortcutProvider::_defaultRegistry() {
    using C = ShortcutCategory;
    // The ids are the keys of the stored overrides: renaming one makes the user's override for it
    // go unused, and the next save drops it. No two defaults share a combination, and a new entry
    // must keep it so, because matchEvent() stops at the first match. Navigation entries carry the
    // route they open, actions carry none.
    static const QList<ShortcutCommand> registry{
        {"nav_pos",
         "Open POS Terminal",
         "Quickly switch to Point of Sale billing screen",
         C::navigation,
         {kControl},
         "P",
         QStringLiteral("/pos")},
        {"nav_dashboard",
         "Go to Dashboard",
         "Navigate to executive dashboard and metrics",
         C::navigation,
         {kControl},
         "D",
         QStringLiteral("/")},
        {"nav_products",
         "Product Catalog",
         "Browse, manage, and create products",
         C::navigation,
         {kControl, kShift},
         "P",
         QStringLiteral("/products")},
        {"nav_inventory",
         "Inventory & Stock",
         "View stock levels, batches, and movements",
         C::navigation,
         {kControl},
         "I",
         QStringLiteral("/inventory")},
        {"nav_sales",
         "Sales History",
         "Review sales records, invoices, and returns",
         C::navigation,
         {kControl},
         "S",
         QStringLiteral("/sales")},
        {"nav_purchases",
         "Purchase Orders",
         "Manage supplier purchases and goods receipts",
         C::navigation,
         {kControl},
         "U",
         QStringLiteral("/purchases")},
        {"nav_customers",
         "Customers Directory",
         "Open customer ledger accounts and profiles",
         C::navigation,
         {kControl, kShift},
         "C",
         QStringLiteral("/customers")},
        {"nav_suppliers",
         "Suppliers Directory",
         "Open vendor directories and payable records",
         C::navigation,
         {kControl, kShift},
         "S",
         QStringLiteral("/suppliers")},
        {"nav_ledger",
         "Financial Ledger",
         "Open general transaction ledger accounts",
         C::navigation,
         {kControl},
         "L",
         QStringLiteral("/ledger")},
        {"nav_dues",
         "Customer Dues & Credits",
         "Manage outstanding balances and settlements",
         C::navigation,
         {kControl, kShift},
         "D",
         QStringLiteral("/dues")},
        {"nav_reports",
         "Financial & Tax Reports",
         "Generate profit, loss, GST, and audit reports",
         C::navigation,
         {kControl},
         "R",
         QStringLiteral("/reports")},
        {"nav_settings",
         "Application Settings",
         "Configure appearance, currency, and preferences",
         C::navigation,
         {kControl},
         ",",
         QStringLiteral("/settings")},
        {"action_sync",
         "Cloud Sync Now",
         "Trigger immediate push/pull sync with cloud servers",
         C::actions,
         {},
         "F5"},
        {"action_toggle_sidebar",
         "Toggle Sidebar",
         "Expand or collapse the desktop navigation sidebar",
         C::actions,
         {kControl},
         "B"},
        {"action_check_updates",
         "Check App Updates",
         "Check cloud server for latest software release build",
         C::actions,
         {kControl, kShift},
         "U"},
        {"action_quick_search",
         "Focus Search Box",
         "Instantly focus the search input on the active screen",
         C::actions,
         {},
         "F2"},
        {"action_hold_sale",
         "Hold Sale",
         "Park the bill on the billing screen and start an empty one",
         C::actions,
         {},
         "F8"},
        {"action_recall_sale",
         "Recall Held Sale",
         "Bring back a bill parked on the billing screen, or discard it",
         C::actions,
         {},
         "F7"},
        {"action_focus_customer",
         "Choose Customer (POS)",
         "Move to the customer field of the billing screen to find the buyer",
         C::actions,
         {},
         "F6"},
        {"action_checkout",
         "Complete Sale (POS)",
         "Quickly finalize checkout and print invoice receipt in POS",
         C::actions,
         {kControl},
         "Enter"},
    };
    return registry;
}

QList<ShortcutCommand> ShortcutProvider::navigationCommands() const {
    QList<ShortcutCommand> result;
    for (const ShortcutCommand& command : _commands) {
        if (command.category() == ShortcutCategory::navigation)
            result.append(command);
    }
    return result;
}

QList<ShortcutCommand> ShortcutProvider::actionCommands() const {
    QList<ShortcutCommand> result;
    for (const ShortcutCommand& command : _commands) {
        if (command.category() == ShortcutCategory::actions)
            result.append(command);
    }
    return result;
}

std::optional<ShortcutCommand> ShortcutProvider::matchEvent(int key, Qt::KeyboardModifiers modifiers) const {
    for (const ShortcutCommand& command : _commands) {
        // This compares the key code and modifier flags of a real key press, whereas
        // findConflict() compares key names and modifier names.
        if (command.matches(key, modifiers))
            return command;
    }
    return std::nullopt;
}

std::optional<ShortcutCommand> ShortcutProvider::findConflict(const QString& key,
                                                              const QStringList& modifiers,
                                                              const QString& excludeId) const {
    // Both sides go through generateSignature(), so differences in spelling that it evens out
    // cannot hide a conflict.
    const QString proposed = ShortcutCommand::generateSignature(modifiers, key);
    for (const ShortcutCommand& command : _commands) {
        // Without this, a command given its own present combination again would be reported as
        // conflicting with itself.
        if (command.id() == excludeId)
            continue;
        if (ShortcutCommand::generateSignature(command.effectiveModifiers(), command.effectiveKey()) ==
            proposed)
            return command;
    }
    return std::nullopt;
}

qsizetype ShortcutProvider::indexOf(const QString& id) const {
    for (qsizetype i = 0; i < _commands.size(); ++i) {
        if (_commands.at(i).id() == id)
            return i;
    }
    return -1;
}

bool ShortcutProvider::updateShortcut(const QString& id, const QString& key, const QStringList& modifiers) {
    const qsizetype index = indexOf(id);
    // Both checks come before any change, so a refused call leaves the list, the listeners and the
    // store untouched.
    if (index < 0 || ShortcutCommand::bindingRefusal(modifiers, key))
        return false;
    // A copy, not a reference: the old combination is still needed after the list has been written
    // to. A reference into the list could be left dangling when the write detaches it from shared
    // data.
    const ShortcutCommand previous = _commands.at(index);
    // With the defaults, giving "nav_pos" Control+D finds "nav_dashboard" as the holder. The
    // dashboard takes over Control+P, the old combination of "nav_pos", and "nav_pos" then gets
    // Control+D.
    if (const std::optional<ShortcutCommand> holder = findConflict(key, modifiers, id)) {
        const qsizetype other = indexOf(holder->id());
        _commands[other] = holder->copyWith(previous.effectiveKey(), previous.effectiveModifiers());
    }
    _commands[index] = previous.copyWith(key, modifiers);
    emit changed();
    // One write covers both halves of a swap, so the store cannot end up with just one of them.
    _persist();
    return true;
}

void ShortcutProvider::resetShortcut(const QString& id) {
    const qsizetype index = indexOf(id);
    // An unknown id ends here without a signal or a write.
    if (index < 0)
        return;
    _commands[index] = _commands.at(index).copyWith(std::nullopt, std::nullopt, true);
    emit changed();
    _persist();
}

void ShortcutProvider::resetAllToDefaults() {
    _commands = _defaultRegistry();
    emit changed();
    // Removing the key and storing an empty array load alike, as defaults for every command;
    // removing it also clears any text that could not be read.
    Platform::preferences().remove(preferencesKey);
}

void ShortcutProvider::_persist() {
    QStringList objects;
    // The whole stored value is replaced each time, so a command back at its default disappears
    // from it. With nothing customized the text is "[]".
    for (const ShortcutCommand& command : _commands) {
        if (command.isCustomized())
            objects.append(command.toJson());
    }
    // The array is put together as text from what toJson() returns, so each piece must be a
    // complete JSON object for the next load to parse it.
    Platform::preferences().setString(preferencesKey,
                                      QLatin1Char('[') + objects.join(QLatin1Char(',')) + QLatin1Char(']'));
}

void ShortcutProvider::_loadFromPreferences() {
    // Anything unreadable brings back every default; the stored text stays until the next save.
    _commands = _defaultRegistry();
    const std::optional<QString> text = Platform::preferences().getString(preferencesKey);
    if (!text || text->isEmpty())
        return;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    // Text that is not valid JSON gives a null document, which is not an array either, so this one
    // test covers both cases.
    if (!document.isArray())
        return;

    QHash<QString, QJsonObject> stored;
    for (const QJsonValue& element : document.array()) {
        // Elements that are not objects, or that have no id, are passed over and the others still
        // count.
        if (!element.isObject())
            continue;
        const QJsonValue id = element.toObject().value(QStringLiteral("id"));
        if (id.isNull() || id.isUndefined())
            continue;
        // An id of another type, such as a number, gives up the whole load instead. The list still
        // holds the defaults set at the top.
        if (!id.isString())
            return;
        // If an id occurs twice, the later element replaces the earlier one.
        stored.insert(id.toString(), element.toObject());
    }

    // The result is built aside and assigned only at the end, so a bad override halfway through
    // cannot leave a mixture of defaults and overrides.
    QList<ShortcutCommand> loaded;
    // Walking the registry rather than the stored elements fixes the order, ignores overrides for
    // unknown ids and gives a command without an override its default.
    for (const ShortcutCommand& command : _defaultRegistry()) {
        const auto found = stored.constFind(command.id());
        if (found == stored.constEnd()) {
            loaded.append(command);
            continue;
        }
        const std::optional<ShortcutCommand> applied = ShortcutCommand::fromCustomJson(command, *found);
        // One override that cannot be applied discards them all: with three stored and the second
        // bad, the first is dropped too.
        if (!applied)
            return;
        loaded.append(*applied);
    }
    _commands = loaded;
}
