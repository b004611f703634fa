#pragma once

#include "core/providers/business_data_hub.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// What every list screen's state holder shares: a loading flag, one error text, a search text, writes
// that never throw and reload the list once they succeed, and the list dropped on a business change
// so that nothing of one business is shown in another.
class ListStateHolder : public QObject {
    Q_OBJECT

public:
    bool isLoading() const { return _isLoading; }
    const std::optional<QString>& error() const { return _error; }
    // As typed, untrimmed.
    QString searchQuery() const { return _searchQuery; }
    // Stores the value as given and applies it (searchChanged).
    void setSearchQuery(const QString& query);

signals:
    void changed();

protected:
    // Joins the reload after a pull (in `order`) and the clearing on a business change.
    ListStateHolder(BusinessDataHub::ReloadOrder order, QObject* parent);

    // Runs `load`, which replaces the list; a failure keeps the previous list and sets
    // failurePrefix + the reason as the error text.
    void runLoad(const QString& failurePrefix, const std::function<void()>& load);
    // True once `body` succeeded and the list was reloaded; false, with the error text set and the
    // list as it was, when it threw. A store's refusal reads "Exception: " + its sentence.
    bool runWrite(const QString& failurePrefix, const std::function<void()>& body);

    virtual void reload() = 0;
    virtual void clearItems() = 0;
    // Reloads; a holder that filters its list in memory narrows it instead.
    virtual void searchChanged() { reload(); }

private:
    bool fail(const QString& text);
    void clear();

    bool _isLoading = false;
    std::optional<QString> _error;
    QString _searchQuery;
};
