#pragma once

#include "core/models/godown.h"
#include "core/providers/master_list_state_holder.h"
#include "features/godown/data/godown_repository.h"

#include <QList>
#include <QString>

#include <optional>

struct GodownFields;

// The godown list of the godowns screen. The writes never throw: a failure becomes the error text.
// A deactivated godown cannot be restored.
class GodownProvider : public MasterListStateHolder {
    Q_OBJECT

public:
    // Loads the list at once.
    explicit GodownProvider(QObject* parent = nullptr);

    const QList<Godown>& godowns() const { return _godowns; }

    // A failed load keeps the previous list.
    void loadGodowns();
    bool addGodown(const GodownFields& fields);
    bool updateGodown(const QString& id, const GodownFields& fields);
    bool deactivateGodown(const QString& id);
    // A code no godown uses yet, for the form to offer.
    QString suggestCode() const { return _repository.suggestCode(); }

private:
    void reload() override { loadGodowns(); }
    void clearItems() override { _godowns.clear(); }

    GodownRepository _repository;
    QList<Godown> _godowns;
};
