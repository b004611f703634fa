#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

// Where the state holders that hold business data register themselves, so that
// - after a pull started by the user they reload in a fixed order (units first, dashboard last), except
//   those that follow bills and whose pages are all hidden: they reload when one is shown,
// - when the business changes (sign-in, registration, restore into another business, sign-out) they
//   drop what they hold and reload from the new file: nothing of one business is shown in another, and
// - after a bill is written, only the holders a shown page shows reload at once; the others are marked
//   stale and reload when a page showing them is next shown, so a cashier billing one customer after
//   another never waits for screens nobody is looking at.
class BusinessDataHub : public QObject {
    Q_OBJECT
public:
    enum class ReloadOrder {
        Units,
        Categories,
        Godowns,
        Customers,
        Suppliers,
        Products,
        InventoryMovements,
        Purchases,
        Sales,
        Ledger,
        Dues,
        PartnerTransfers,
        Dashboard,
        // Holders that are not reloaded after a pull but still drop their data on a business change.
        BusinessChangeOnly,
    };

    // When a page's holder reloads as the page is shown.
    enum class OnShow {
        // Only when a bill was written since its last reload through the hub.
        ifStale,
        // Every time: for holders whose data other writes change too.
        always,
    };

    static BusinessDataHub& instance();

    // `reload` starts the holder's loader without waiting; `clear` drops its data. The registration
    // ends when the holder is destroyed.
    void registerHolder(ReloadOrder order, QObject* holder, std::function<void()> reload,
                        std::function<void()> clear = {});
    // A bill written changes what the registered `holder` holds, so it joins announceBillWritten.
    void followBills(QObject* holder);
    // `page` shows what the registered `holder` holds: when the page is shown, the holder reloads after
    // the page's first frame as `onShow` says, and while it is shown a bill written reloads the holder
    // at once. Ends when the page is destroyed.
    void showsHolder(QObject* page, QObject* holder, OnShow onShow = OnShow::ifStale);
    // True when a bill was written since the holder last reloaded through the hub.
    bool isStale(const QObject* holder) const;

    // After a pull: starts the registered reloads in order, except for holders that follow bills and
    // whose pages are all hidden, which are marked stale instead and reload when one is shown.
    void reloadAll();
    // Clears every holder, then reloads them all.
    void announceBusinessChanged();
    // Clears every holder; nothing is reloaded until the next sign-in.
    void announceSignedOut();
    // A sale invoice, a purchase bill or a sales return was written here, or a pull brought some
    // written elsewhere: every holder that follows bills is stale, except `writer`, which has already
    // read its own write again. Those a shown page shows reload once the events already queued (the
    // writer's own screen, such as the receipt) are handled; the others wait until one of their pages
    // is shown.
    void announceBillWritten(const QObject* writer = nullptr);

signals:
    void businessChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Page {
        QPointer<QObject> page;
        OnShow onShow;
    };
    struct Entry {
        ReloadOrder order;
        QPointer<QObject> holder;
        std::function<void()> reload;
        std::function<void()> clear;
        bool followsBills = false;
        bool stale = false;
        bool reloadPosted = false;
        QList<Page> pages;
    };
    QList<Entry> liveEntries();
    Entry* entryOf(const QObject* holder);
    static bool isShown(const Entry& entry);
    // Reloads the holder once the queued events are handled; requests made meanwhile join it.
    void postReload(Entry& entry);

    QList<Entry> _entries;
};
