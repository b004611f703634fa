/*
 * Keeps the godown list in memory for the screen and passes reads and writes to the repository,
 * each wrapped by the base class with the opening words of its error message.
 */
#include "features/godown/presentation/providers/godown_provider.h"

GodownProvider::GodownProvider(QObject* parent)
    : MasterListStateHolder(BusinessDataHub::ReloadOrder::Godowns, parent) {
    loadGodowns();
}

void GodownProvider::loadGodowns() {
    // The list is assigned only after getAll has returned, so an exception leaves the old one
    // untouched.
    runLoad(QStringLiteral("Failed to load godowns: "),
            [this] { _godowns = _repository.getAll(includeDeleted(), searchQuery()); });
}

bool GodownProvider::addGodown(const GodownFields& fields) {
    return runWrite(QStringLiteral("Failed to add godown: "), [&] { _repository.create(fields); });
}

bool GodownProvider::updateGodown(const QString& id, const GodownFields& fields) {
    return runWrite(QStringLiteral("Failed to update godown: "), [&] { _repository.update(id, fields); });
}

bool GodownProvider::deactivateGodown(const QString& id) {
    return runWrite(QStringLiteral("Failed to deactivate godown: "), [&] { _repository.deactivate(id); });
}
