#pragma once

#include "core/models/godown.h"
#include "features/godown/data/godown_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

struct GodownFields;

// The godown list of the godowns screen. The writes never throw: a failure becomes the error text.
// A deactivated godown cannot be restored.
class GodownProvider : public QObject {
    Q_OBJECT

public:
    // Loads the list at once.
    explicit GodownProvider(QObject* parent = nullptr);

    const QList<Godown>& godowns() const { return _godowns; }
    bool isLoading() const { return _isLoading; }
    const std::optional<QString>& error() const { return _error; }
    QString searchQuery() const { return _searchQuery; }
    bool includeDeleted() const { return _includeDeleted; }

    // A failed load keeps the previous list.
    void loadGodowns();
    bool addGodown(const GodownFields& fields);
    bool updateGodown(const QString& id, const GodownFields& fields);
    bool deactivateGodown(const QString& id);
    // Both store the value as given and reload.
    void setSearchQuery(const QString& query);
    void toggleIncludeDeleted(bool include);

signals:
    void changed();

private:
    template <typename Write> bool write(const char* failurePrefix, Write&& body);
    void clear();

    GodownRepository _repository;
    QList<Godown> _godowns;
    bool _isLoading = false;
    std::optional<QString> _error;
    QString _searchQuery;
    bool _includeDeleted = false;
};
