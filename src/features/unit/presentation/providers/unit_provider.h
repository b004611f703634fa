#pragma once

#include "core/models/unit.h"
#include "features/unit/data/unit_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The unit list of the units screen, which the product form also reads for its choices. The writes
// never throw: a failure becomes the error text.
class UnitProvider : public QObject {
    Q_OBJECT

public:
    // Loads the list at once.
    explicit UnitProvider(QObject* parent = nullptr);

    const QList<Unit>& units() const { return _units; }
    bool isLoading() const { return _isLoading; }
    const std::optional<QString>& error() const { return _error; }
    QString searchQuery() const { return _searchQuery; }
    bool includeDeleted() const { return _includeDeleted; }

    // A failed load keeps the previous list.
    void loadUnits();
    bool addUnit(const QString& name, const QString& abbreviation);
    bool updateUnit(const QString& id, const QString& name, const QString& abbreviation);
    bool deactivateUnit(const QString& id);
    bool restoreUnit(const QString& id);
    // Both store the value as given and reload.
    void setSearchQuery(const QString& query);
    void toggleIncludeDeleted(bool include);

signals:
    void changed();

private:
    template <typename Write> bool write(const char* failurePrefix, Write&& body);
    void clear();

    UnitRepository _repository;
    QList<Unit> _units;
    bool _isLoading = false;
    std::optional<QString> _error;
    QString _searchQuery;
    bool _includeDeleted = false;
};
