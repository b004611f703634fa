#pragma once

#include "features/master/presentation/models/master_row.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CardListView;
class Chip;
class FormDialog;
class ListPageFrame;
class MasterListHeader;
class MasterListStateHolder;
class MasterTableModel;
class QLabel;
class QPushButton;
class SearchField;

// Everything the categories, units and godowns screens do differently, stated once.
struct MasterKind {
    QString objectName;
    QString searchHint;
    QString addButton;
    QString addIcon;
    QString loadingText;
    QString emptyIcon;
    QString emptyTitle;
    QString emptyHint;
    QString confirmTitle;
    // The confirmation's question about a row.
    std::function<QString(const MasterRow& row)> confirmMessage;
    QString confirmLabel;
    QString deactivateTip;
    // Deactivated rows can be restored (not godowns).
    bool restorable = true;
    // Cards carry a notes line (godowns).
    bool hasNotes = false;
    // The avatar shows the row's text (an initial, an abbreviation) rather than an icon, and in a
    // rounded square (units) rather than a circle.
    bool avatarIsText = true;
    bool squareAvatar = false;
};

// The calls of the state holder a master list screen lists from and writes through.
struct MasterBook {
    MasterListStateHolder* holder = nullptr;
    std::function<QList<MasterRow>()> rows;
    std::function<void()> reload;
    // The add (none) or edit form of a row, its save wired to the state holder.
    std::function<FormDialog*(const std::optional<QString>& id, QWidget* parent)> form;
    std::function<bool(const QString& id)> deactivate;
    std::function<bool(const QString& id)> restore;
};

// The categories, units or godowns screen: search, add, "Include Deactivated" and the total over
// the list, one card per row at every width. A card's edit action opens the form; deactivation
// asks first; a restore runs at once. The page follows the state holder: loading, the failure of
// its last load, the empty view or the list.
class MasterListPage : public QWidget {
    Q_OBJECT
public:
    MasterListPage(MasterKind kind, MasterBook book, QWidget* parent = nullptr);

    ListPageFrame* frame() const { return _frame; }
    CardListView* cards() const { return _cards; }
    SearchField* searchField() const { return _search; }
    Chip* includeDeactivated() const { return _includeDeleted; }
    QPushButton* addButton() const { return _add; }
    QLabel* totalLabel() const { return _total; }
    MasterTableModel* model() const { return _model; }

    // Opens the form for a new row (none) or for the row with this id.
    void showFormDialog(const std::optional<QString>& id);
    void confirmDeactivate(const QString& id);

private:
    QWidget* buildHeader();
    void follow();
    void onAction(const QString& key, const QString& id);
    // A deactivation or restore the state holder refused: its reason in a red toast over the list.
    void showWriteFailure();

    MasterKind _kind;
    MasterBook _book;
    MasterTableModel* _model;
    ListPageFrame* _frame;
    CardListView* _cards;
    MasterListHeader* _header = nullptr;
    SearchField* _search = nullptr;
    QPushButton* _add = nullptr;
    Chip* _includeDeleted = nullptr;
    QLabel* _total = nullptr;
};
