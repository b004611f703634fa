/*
 * Takes a list holder through its loads, writes and clearing, and emits changed() as its state
 * moves. A load goes from beginLoad to endLoad, within one call for runLoad and once the worker
 * has answered for runRead. A write that succeeds goes on to reload(); one that throws ends in
 * fail(). The hub calls reload and clear through the callbacks registered at construction.
 */
#include "core/providers/list_state_holder.h"

#include "core/database/store_refusal.h"

#include <exception>

ListStateHolder::ListStateHolder(BusinessDataHub::ReloadOrder order, QObject* parent) : QObject(parent) {
    // The callbacks are only stored here, so the pure virtual reload() is not called before the
    // derived class is built.
    BusinessDataHub::instance().registerHolder(
        order, this, [this] { reload(); }, [this] { clear(); });
}

void ListStateHolder::setSearchQuery(const QString& query) {
    _searchQuery = query;
    searchChanged();
}

void ListStateHolder::runLoad(const QString& failurePrefix, const std::function<void()>& load) {
    beginLoad();
    std::optional<QString> error;
    try {
        load();
    } catch (const std::exception& e) {
        error = failurePrefix + QString::fromUtf8(e.what());
    }
    endLoad(error);
}

void ListStateHolder::beginLoad() {
    _read.drop();
    // The dropped read never reaches the callback that resets this flag; runRead sets it again
    // after beginLoad.
    _reading = false;
    _isLoading = true;
    _error.reset();
    _loadError.reset();
    emit changed();
}

void ListStateHolder::endLoad(const std::optional<QString>& error) {
    // A write refused while the read ran keeps its reason.
    if (error)
        _error = error;
    _loadError = error;
    _isLoading = false;
    emit changed();
}

bool ListStateHolder::runWrite(const QString& failurePrefix, const std::function<void()>& body) {
    try {
        body();
    } catch (const StoreRefusal& e) {
        return fail(failurePrefix + QStringLiteral("Exception: ") + e.message());
    } catch (const std::exception& e) {
        return fail(failurePrefix + QString::fromUtf8(e.what()));
    }
    // Outside the try, so a failing reload is not reported as a refused write.
    reload();
    return true;
}

bool ListStateHolder::fail(const QString& text) {
    _error = text;
    emit changed();
    return false;
}

void ListStateHolder::clear() {
    // A read still running belongs to the business before.
    _read.drop();
    // The dropped read will not reach endLoad, so without these resets the holder would go on
    // showing its loading state.
    _reading = false;
    _isLoading = false;
    clearItems();
    _error.reset();
    _loadError.reset();
    emit changed();
}
