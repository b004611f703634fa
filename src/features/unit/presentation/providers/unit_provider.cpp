/*
 * Keeps two unit lists from the repository: the one the screen shows, shaped by its search and its
 * deactivated setting, and the choices, which leave both out. Loads and writes run as closures
 * inside the base class's runLoad and runWrite, each given the opening words of its error text.
 */
#include "features/unit/presentation/providers/unit_provider.h"

#include <algorithm>

UnitProvider::UnitProvider(QObject* parent)
    : MasterListStateHolder(BusinessDataHub::ReloadOrder::Units, parent) {
    loadUnits();
}

void UnitProvider::loadUnits() {
    runLoad(QStringLiteral("Failed to load units: "), [this] {
        _units = _repository.getAll(includeDeleted(), searchQuery());
        // The shown list can serve as the choices only when neither setting shapes it; otherwise a
        // second query fetches them. A search of blanks counts as none.
        const bool narrowed = includeDeleted() || !searchQuery().trimmed().isEmpty();
        setChoices(narrowed ? _repository.getAll(false, QString()) : _units);
    });
}

bool UnitProvider::addUnit(const QString& name, const QString& abbreviation) {
    // The closure borrows the arguments by reference, so it must run before runWrite returns.
    return runWrite(QStringLiteral("Failed to add unit: "), [&] { _repository.create(name, abbreviation); });
}

bool UnitProvider::updateUnit(const QString& id, const QString& name, const QString& abbreviation) {
    return runWrite(QStringLiteral("Failed to update unit: "),
                    [&] { _repository.update(id, name, abbreviation); });
}

bool UnitProvider::deactivateUnit(const QString& id) {
    return runWrite(QStringLiteral("Failed to deactivate unit: "), [&] { _repository.deactivate(id); });
}

bool UnitProvider::restoreUnit(const QString& id) {
    return runWrite(QStringLiteral("Failed to restore unit: "), [&] { _repository.restore(id); });
}

void UnitProvider::clearItems() {
    _units.clear();
    setChoices({});
}

void UnitProvider::setChoices(const QList<Unit>& choices) {
    const auto same = [](const Unit& a, const Unit& b) {
        return a.id == b.id && a.name == b.name && a.abbreviation == b.abbreviation;
    };
    // Compares length, order, id and both texts, so a reload that changes none of these emits
    // nothing.
    if (std::equal(choices.begin(), choices.end(), _choices.begin(), _choices.end(), same))
        return;
    // Stored before the signal, so that a slot calling choices() reads the new list.
    _choices = choices;
    emit choicesChanged();
}
