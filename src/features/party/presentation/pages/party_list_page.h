#pragma once

#include "features/party/presentation/models/party_row.h"

#include <QWidget>

#include <functional>
#include <optional>

class CardListView;
class DataTable;
class ListPageFrame;
class MasterListHeader;
class MasterListStateHolder;
class PartyTableModel;
class QLabel;
class QPushButton;
class SearchField;
class ToggleSwitch;
struct PartyFields;
struct PartyKind;

// The calls of the state holder a party screen lists from and writes through.
struct PartyBook {
    MasterListStateHolder* holder = nullptr;
    std::function<QList<PartyRow>()> rows;
    std::function<void()> reload;
    std::function<bool(const PartyFields&)> add;
    std::function<bool(const QString& id, const PartyFields&)> update;
    std::function<bool(const QString& id)> deactivate;
};

// The supplier or customer screen: search, add, "Include Deactivated" and the total over the list,
// shown as a table from 900 pixels of width and as cards below. A row (or its edit action) opens the
// form dialog; deactivation asks first, and a refused one is said in a red toast. The page follows
// the state holder: loading, the failure of its last load, the empty view or the list.
class PartyListPage : public QWidget {
    Q_OBJECT
public:
    PartyListPage(const PartyKind& kind, PartyBook book, QWidget* parent = nullptr);

    ListPageFrame* frame() const { return _frame; }
    DataTable* table() const { return _table; }
    CardListView* cards() const { return _cards; }
    SearchField* searchField() const { return _search; }
    ToggleSwitch* includeDeactivated() const { return _includeDeleted; }
    QPushButton* addButton() const { return _add; }
    QLabel* totalLabel() const { return _total; }
    PartyTableModel* model() const { return _model; }

    // Opens the form for a new party (none) or for the party with this id.
    void showFormDialog(const std::optional<QString>& id);
    void confirmDeactivate(const QString& id);

private:
    QWidget* buildHeader();
    void follow();
    std::optional<PartyRow> rowOf(const QString& id) const;
    void onAction(const QString& key, const QString& id);

    const PartyKind& _kind;
    PartyBook _book;
    PartyTableModel* _model;
    ListPageFrame* _frame;
    DataTable* _table;
    CardListView* _cards;
    MasterListHeader* _header = nullptr;
    SearchField* _search = nullptr;
    QPushButton* _add = nullptr;
    ToggleSwitch* _includeDeleted = nullptr;
    QLabel* _total = nullptr;
};
