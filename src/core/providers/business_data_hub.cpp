/*
 * Keeps one ordered list of registered holders and decides which reload now and which are only
 * marked stale. A written bill sets the stale flag; a visible page, or the Show event caught by
 * the event filter, turns it into a reload posted to the event loop. A pull and a business change
 * call the reloads directly instead. A holder must be registered before followBills or
 * showsHolder, which ignore an unknown one. The list has no lock, so all calls belong on one
 * thread.
 */
#include "core/providers/business_data_hub.h"

#include <QEvent>
#include <QTimer>
#include <QVariant>

#include <algorithm>

BusinessDataHub& BusinessDataHub::instance() {
    static BusinessDataHub hub;
    return hub;
}

void BusinessDataHub::registerHolder(ReloadOrder order, QObject* holder, std::function<void()> reload,
                                     std::function<void()> clear) {
    Entry entry;
    entry.order = order;
    entry.holder = holder;
    entry.reload = std::move(reload);
    entry.clear = std::move(clear);
    _entries.append(std::move(entry));
    // The stable sort keeps holders of the same order in registration order. Appending and sorting
    // move entries, so an Entry pointer must not be kept across a registration.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void BusinessDataHub::followBills(QObject* holder) {
    if (Entry* entry = entryOf(holder))
        entry->followsBills = true;
}

void BusinessDataHub::showsHolder(QObject* page, QObject* holder, OnShow onShow) {
    Entry* entry = entryOf(holder);
    if (!entry)
        return;
    entry->pages.append({page, onShow});
    // Installing the same filter again does not double it, so a page showing several holders still
    // reports each event once.
    page->installEventFilter(this);
}

bool BusinessDataHub::isStale(const QObject* holder) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [holder](const Entry& e) { return e.holder == holder && e.stale; });
}

BusinessDataHub::Entry* BusinessDataHub::entryOf(const QObject* holder) {
    for (Entry& e : _entries)
        if (e.holder == holder)
            return &e;
    return nullptr;
}

// Drops entries and pages whose objects are destroyed, then returns a copy, so that a callback may
// register a holder without upsetting the caller's walk.
QList<BusinessDataHub::Entry> BusinessDataHub::liveEntries() {
    _entries.removeIf([](const Entry& e) { return e.holder.isNull(); });
    for (Entry& e : _entries)
        e.pages.removeIf([](const Page& p) { return p.page.isNull(); });
    return _entries;
}

bool BusinessDataHub::isShown(const Entry& entry) {
    // The "visible" property is QWidget::isVisible: the page and every window it sits in are shown.
    return std::any_of(entry.pages.begin(), entry.pages.end(),
                       [](const Page& p) { return p.page && p.page->property("visible").toBool(); });
}

void BusinessDataHub::postReload(Entry& entry) {
    if (entry.reloadPosted)
        return;
    entry.reloadPosted = true;
    QObject* holder = entry.holder;
    // With the holder as context, the call is dropped if the holder is destroyed first. The entry
    // is looked up again because it may have moved in the list by then.
    QTimer::singleShot(0, holder, [this, holder] {
        Entry* e = entryOf(holder);
        if (!e)
            return;
        // Both flags are reset before the reload, so a bill written during it can mark the holder
        // stale and post another.
        e->reloadPosted = false;
        e->stale = false;
        if (e->reload)
            e->reload();
    });
}

bool BusinessDataHub::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show)
        for (Entry& e : _entries)
            if (e.holder)
                for (const Page& p : e.pages)
                    if (p.page == watched && (e.stale || p.onShow == OnShow::always))
                        postReload(e);
    return QObject::eventFilter(watched, event);
}

void BusinessDataHub::reloadAll() {
    for (const Entry& e : liveEntries())
        if (e.order != ReloadOrder::BusinessChangeOnly && e.holder && e.reload) {
            // The walk goes over a copy, so the flags must be read and set on the entry in the
            // list itself.
            Entry* live = entryOf(e.holder);
            if (!live)
                continue;
            // What follows bills is seen only through its pages: with all of them hidden, it reads the
            // pull in when one is shown.
            live->stale = live->followsBills && !live->pages.isEmpty() && !isShown(*live);
            // A reload already on its way (the pull's bills announced) serves this one too.
            if (!live->stale && !live->reloadPosted)
                e.reload();
        }
}

void BusinessDataHub::announceBusinessChanged() {
    const QList<Entry> entries = liveEntries();
    for (Entry& e : _entries)
        e.stale = false;
    // Every holder is cleared before the first one reloads, so a reload cannot pick up another
    // holder's data from the business before.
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

void BusinessDataHub::announceBillWritten(const QObject* writer) {
    // Called only to drop dead entries; the loop needs the originals, since flags set on the
    // returned copy would be lost.
    liveEntries();
    for (Entry& e : _entries)
        if (e.followsBills && e.holder != writer) {
            e.stale = true;
            if (isShown(e))
                postReload(e);
        }
}
