#pragma once

#include "core/providers/business_data_hub.h"
#include "core/providers/latest_read.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// What every list screen's state holder shares: a loading flag, one error text, a search text, writes
// that never throw and reload the list once they succeed, and the list dropped on a business change
// so that nothing of one business is shown in another.
class ListStateHolder : public QObject {
    Q_OBJECT

public:
    bool isLoading() const { return _isLoading; }
    const std::optional<QString>& error() const { return _error; }
    // The failure of the last load alone: the list could not be read. A refused write leaves it as it
    // was (the list is still the one read), so a page shows this in place of its list, not error().
    const std::optional<QString>& loadError() const { return _loadError; }
    // As typed, untrimmed.
    QString searchQuery() const { return _searchQuery; }
    // Stores the value as given and applies it (searchChanged).
    void setSearchQuery(const QString& query);

signals:
    void changed();

protected:
    // Joins the reload after a pull (in `order`) and the clearing on a business change.
    ListStateHolder(BusinessDataHub::ReloadOrder order, QObject* parent);

    // Runs `load`, which replaces the list; a failure keeps the previous list and sets
    // failurePrefix + the reason as the error text.
    void runLoad(const QString& failurePrefix, const std::function<void()>& load);
    // For lists long enough to stall the window: `read` runs on the database worker (so it must touch
    // nothing of the holder's: it gets copies of the filters) and `apply` takes its answer on this
    // thread, swapping what it held before into it (that is freed on the worker), and answers the
    // reason when it could take only part of it. The holder shows its loading
    // state meanwhile. An answer that arrives after the business changed or a later load started is
    // dropped, as is one for a holder that is gone; a failure keeps the previous list.
    template <class Read, class Apply> void runRead(const QString& failurePrefix, Read read, Apply apply);
    // A read of runRead is still to be answered.
    bool isReading() const { return _reading; }
    // True once `body` succeeded and the list was reloaded; false, with the error text set and the
    // list as it was, when it threw. A store's refusal reads "Exception: " + its sentence.
    bool runWrite(const QString& failurePrefix, const std::function<void()>& body);

    virtual void reload() = 0;
    virtual void clearItems() = 0;
    // Reloads; a holder that filters its list in memory narrows it instead.
    virtual void searchChanged() { reload(); }

private:
    // Starts a load: shows the loading state, and drops the answer of a read still running.
    void beginLoad();
    void endLoad(const std::optional<QString>& error);
    bool fail(const QString& text);
    void clear();

    LatestRead _read;
    bool _reading = false;
    bool _isLoading = false;
    std::optional<QString> _error;
    std::optional<QString> _loadError;
    QString _searchQuery;
};

template <class Read, class Apply>
void ListStateHolder::runRead(const QString& failurePrefix, Read read, Apply apply) {
    beginLoad();
    _reading = true;
    _read.start(this, std::move(read), [this, failurePrefix, apply = std::move(apply)](auto answer) mutable {
        _reading = false;
        std::optional<QString> error;
        if (answer.value) {
            error = apply(*answer.value);
            // What the holder held before was swapped into the answer: it is freed off this thread.
            DatabaseWorker::instance().discard(std::move(*answer.value));
        } else {
            error = answer.error;
        }
        endLoad(error ? std::optional<QString>(failurePrefix + *error) : std::nullopt);
    });
}
