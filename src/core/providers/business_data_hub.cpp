#include "core/providers/business_data_hub.h"

#include <algorithm>

BusinessDataHub& BusinessDataHub::instance() {
    static BusinessDataHub hub;
    return hub;
}

void BusinessDataHub::registerHolder(ReloadOrder order, QObject* holder, std::function<void()> reload,
                                     std::function<void()> clear) {
    _entries.append({order, holder, std::move(reload), std::move(clear)});
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

QList<BusinessDataHub::Entry> BusinessDataHub::liveEntries() {
    _entries.removeIf([](const Entry& e) { return e.holder.isNull(); });
    return _entries;
}

void BusinessDataHub::reloadAll() {
    for (const Entry& e : liveEntries())
        if (e.order != ReloadOrder::BusinessChangeOnly && e.holder && e.reload)
            e.reload();
}

void BusinessDataHub::announceBusinessChanged() {
    const QList<Entry> entries = liveEntries();
    for (const Entry& e : entries)
        if (e.holder && e.clear)
            e.clear();
    emit businessChanged();
    for (const Entry& e : entries)
        if (e.holder && e.reload)
            e.reload();
}

void BusinessDataHub::announceSignedOut() {
    for (const Entry& e : liveEntries())
        if (e.holder && e.clear)
            e.clear();
}

void BusinessDataHub::announceBillWritten() {
    emit billWritten();
}
