/*
 * Makes state holders on demand and finds them by the address of their meta-object. Each entry
 * keeps the factory and a plain pointer to the holder, while _made owns the holders. Registries
 * nest: each remembers the one that was current before it and restores it when it goes.
 */
#include "core/providers/state_holder_registry.h"

#include <QtGlobal>

namespace {
StateHolderRegistry* g_current = nullptr;
} // namespace

StateHolderRegistry::StateHolderRegistry() : _previous(g_current) {
    g_current = this;
}

StateHolderRegistry::~StateHolderRegistry() {
    // Popped one by one because a vector promises no order for destroying its elements, and a
    // later holder may use an earlier one.
    while (!_made.empty())
        _made.pop_back();
    if (g_current == this)
        g_current = _previous;
}

StateHolderRegistry& StateHolderRegistry::current() {
    if (!g_current)
        qFatal("StateHolderRegistry: a state holder was looked up with no root view alive");
    return *g_current;
}

void StateHolderRegistry::addFactory(const QMetaObject* type, std::function<QObject*()> make) {
    for (const Entry& entry : _entries) {
        if (entry.type == type)
            qFatal("StateHolderRegistry: %s is registered twice", type->className());
    }
    _entries.append(Entry{type, std::move(make)});
}

QObject* StateHolderRegistry::object(const QMetaObject* type) {
    for (Entry& entry : _entries) {
        if (entry.type != type)
            continue;
        // The factory may look up other types, but it must not register any, since a growing list
        // could move this entry. It must not look up its own type either: made is still null, so
        // the call would recurse without end.
        if (!entry.made) {
            // Holders made while this one is made (a constructor looking another up) land before it.
            std::unique_ptr<QObject> holder(entry.make());
            entry.made = holder.get();
            _made.push_back(std::move(holder));
        }
        return entry.made;
    }
    qFatal("StateHolderRegistry: %s was looked up but never registered", type->className());
    return nullptr;
}

QObject* StateHolderRegistry::findObject(const QMetaObject* type) {
    if (!g_current)
        return nullptr;
    // Registration is checked first because object() aborts for an unknown type.
    for (const Entry& entry : g_current->_entries) {
        if (entry.type == type)
            return g_current->object(type);
    }
    return nullptr;
}

QObject* StateHolderRegistry::madeObject(const QMetaObject* type) const {
    for (const Entry& entry : _entries) {
        // Null means either not registered or not made yet; callers cannot tell which.
        if (entry.type == type)
            return entry.made;
    }
    return nullptr;
}

QList<QByteArray> StateHolderRegistry::registeredTypes() const {
    QList<QByteArray> names;
    for (const Entry& entry : _entries)
        names.append(entry.type->className());
    return names;
}

QList<QByteArray> StateHolderRegistry::madeTypes() const {
    QList<QByteArray> names;
    for (const auto& holder : _made)
        names.append(holder->metaObject()->className());
    return names;
}
