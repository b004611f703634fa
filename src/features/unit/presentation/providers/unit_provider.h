#pragma once

#include "core/models/unit.h"
#include "core/providers/master_list_state_holder.h"
#include "features/unit/data/unit_repository.h"

#include <QList>
#include <QString>

#include <optional>

// The unit list of the units screen, which the product form also reads for its choices. The writes
// never throw: a failure becomes the error text.
class UnitProvider : public MasterListStateHolder {
    Q_OBJECT

public:
    // Loads the list at once.
    explicit UnitProvider(QObject* parent = nullptr);

    const QList<Unit>& units() const { return _units; }
    // Every live unit by name, whatever this screen's search and include-deactivated setting:
    // the choices of the product form.
    const QList<Unit>& choices() const { return _choices; }

    // A failed load keeps the previous list.
    void loadUnits();
    bool addUnit(const QString& name, const QString& abbreviation);
    bool updateUnit(const QString& id, const QString& name, const QString& abbreviation);
    bool deactivateUnit(const QString& id);
    bool restoreUnit(const QString& id);

signals:
    void choicesChanged();

private:
    void reload() override { loadUnits(); }
    void clearItems() override;
    void setChoices(const QList<Unit>& choices);

    UnitRepository _repository;
    QList<Unit> _units;
    QList<Unit> _choices;
};
