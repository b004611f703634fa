#include "features/unit/presentation/providers/unit_provider.h"

#include "core/providers/business_data_hub.h"

#include <exception>

UnitProvider::UnitProvider(QObject* parent) : QObject(parent) {
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::Units, this, [this] { loadUnits(); }, [this] { clear(); });
    loadUnits();
}

void UnitProvider::loadUnits() {
    _isLoading = true;
    _error.reset();
    emit changed();
    try {
        _units = _repository.getAll(_includeDeleted, _searchQuery);
    } catch (const std::exception& e) {
        _error = QStringLiteral("Failed to load units: ") + QString::fromUtf8(e.what());
    }
    _isLoading = false;
    emit changed();
}

template <typename Write> bool UnitProvider::write(const char* failurePrefix, Write&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        _error = QString::fromUtf8(failurePrefix) + QString::fromUtf8(e.what());
        emit changed();
        return false;
    }
    loadUnits();
    return true;
}

bool UnitProvider::addUnit(const QString& name, const QString& abbreviation) {
    return write("Failed to add unit: ", [&] { _repository.create(name, abbreviation); });
}

bool UnitProvider::updateUnit(const QString& id, const QString& name, const QString& abbreviation) {
    return write("Failed to update unit: ", [&] { _repository.update(id, name, abbreviation); });
}

bool UnitProvider::deactivateUnit(const QString& id) {
    return write("Failed to deactivate unit: ", [&] { _repository.deactivate(id); });
}

bool UnitProvider::restoreUnit(const QString& id) {
    return write("Failed to restore unit: ", [&] { _repository.restore(id); });
}

void UnitProvider::setSearchQuery(const QString& query) {
    _searchQuery = query;
    loadUnits();
}

void UnitProvider::toggleIncludeDeleted(bool include) {
    _includeDeleted = include;
    loadUnits();
}

// Another business's units must never show, so the list goes before the new file is read.
void UnitProvider::clear() {
    _units.clear();
    _error.reset();
    emit changed();
}
