#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

// Where the state holders that hold business data register themselves, so that
// - after a pull started by the user they reload in a fixed order (units first, dashboard last), and
// - when the business changes (sign-in, registration, restore into another business, sign-out) they
//   drop what they hold and reload from the new file: nothing of one business is shown in another.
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

    static BusinessDataHub& instance();

    // `reload` starts the holder's loader without waiting; `clear` drops its data. The registration
    // ends when the holder is destroyed.
    void registerHolder(ReloadOrder order, QObject* holder, std::function<void()> reload,
                        std::function<void()> clear = {});

    // Starts every registered reload after a pull, in order.
    void reloadAll();
    // Clears every holder, then reloads them all.
    void announceBusinessChanged();
    // Clears every holder; nothing is reloaded until the next sign-in.
    void announceSignedOut();
    // A sale invoice or a purchase bill was written: the holders that show what is still owed on
    // them reload.
    void announceBillWritten();

signals:
    void businessChanged();
    void billWritten();

private:
    struct Entry {
        ReloadOrder order;
        QPointer<QObject> holder;
        std::function<void()> reload;
        std::function<void()> clear;
    };
    QList<Entry> liveEntries();

    QList<Entry> _entries;
};
