#include "features/godown/presentation/providers/godown_provider.h"

#include "core/providers/business_data_hub.h"

#include <exception>

GodownProvider::GodownProvider(QObject* parent) : QObject(parent) {
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::Godowns, this, [this] { loadGodowns(); }, [this] { clear(); });
    loadGodowns();
}

void GodownProvider::loadGodowns() {
    _isLoading = true;
    _error.reset();
    emit changed();
    try {
        _godowns = _repository.getAll(_includeDeleted, _searchQuery);
    } catch (const std::exception& e) {
        _error = QStringLiteral("Failed to load godowns: ") + QString::fromUtf8(e.what());
    }
    _isLoading = false;
    emit changed();
}

template <typename Write> bool GodownProvider::write(const char* failurePrefix, Write&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        _error = QString::fromUtf8(failurePrefix) + QString::fromUtf8(e.what());
        emit changed();
        return false;
    }
    loadGodowns();
    return true;
}

bool GodownProvider::addGodown(const GodownFields& fields) {
    return write("Failed to add godown: ", [&] { _repository.create(fields); });
}

bool GodownProvider::updateGodown(const QString& id, const GodownFields& fields) {
    return write("Failed to update godown: ", [&] { _repository.update(id, fields); });
}

bool GodownProvider::deactivateGodown(const QString& id) {
    return write("Failed to deactivate godown: ", [&] { _repository.deactivate(id); });
}

void GodownProvider::setSearchQuery(const QString& query) {
    _searchQuery = query;
    loadGodowns();
}

void GodownProvider::toggleIncludeDeleted(bool include) {
    _includeDeleted = include;
    loadGodowns();
}

// Another business's godowns must never show, so the list goes before the new file is read.
void GodownProvider::clear() {
    _godowns.clear();
    _error.reset();
    emit changed();
}
