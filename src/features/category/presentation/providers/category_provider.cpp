#include "features/category/presentation/providers/category_provider.h"

#include "core/providers/business_data_hub.h"

#include <exception>

CategoryProvider::CategoryProvider(QObject* parent) : QObject(parent) {
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::Categories, this, [this] { loadCategories(); }, [this] { clear(); });
    loadCategories();
}

void CategoryProvider::loadCategories() {
    _isLoading = true;
    _error.reset();
    emit changed();
    try {
        _categories = _repository.getAll(_includeDeleted, _searchQuery);
    } catch (const std::exception& e) {
        _error = QStringLiteral("Failed to load categories: ") + QString::fromUtf8(e.what());
    }
    _isLoading = false;
    emit changed();
}

template <typename Write> bool CategoryProvider::write(const char* failurePrefix, Write&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        _error = QString::fromUtf8(failurePrefix) + QString::fromUtf8(e.what());
        emit changed();
        return false;
    }
    loadCategories();
    return true;
}

bool CategoryProvider::addCategory(const QString& name, const std::optional<QString>& description) {
    return write("Failed to add category: ", [&] { _repository.create(name, description); });
}

bool CategoryProvider::updateCategory(const QString& id, const QString& name,
                                      const std::optional<QString>& description) {
    return write("Failed to update category: ", [&] { _repository.update(id, name, description); });
}

bool CategoryProvider::deactivateCategory(const QString& id) {
    return write("Failed to deactivate category: ", [&] { _repository.deactivate(id); });
}

bool CategoryProvider::restoreCategory(const QString& id) {
    return write("Failed to restore category: ", [&] { _repository.restore(id); });
}

void CategoryProvider::setSearchQuery(const QString& query) {
    _searchQuery = query;
    loadCategories();
}

void CategoryProvider::toggleIncludeDeleted(bool include) {
    _includeDeleted = include;
    loadCategories();
}

// Another business's categories must never show, so the list goes before the new file is read.
void CategoryProvider::clear() {
    _categories.clear();
    _error.reset();
    emit changed();
}
