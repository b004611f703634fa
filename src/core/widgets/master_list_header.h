#pragma once

#include <QWidget>

class MasterListStateHolder;
class QAbstractButton;
class QLabel;
class QPushButton;
class SearchField;

// The header of a list whose rows can be deactivated (categories, units, godowns, suppliers,
// customers): the search and the add button on the first row, the "Include Deactivated" switch and
// the total on the second. The search narrows the holder's list (a visit starts with the whole list)
// and the switch sets whether it holds the deactivated rows.
class MasterListHeader : public QWidget {
    Q_OBJECT

public:
    // `includeDeleted` is the page's switch (a chip or a toggle), checkable and labelled; the header
    // takes it.
    MasterListHeader(MasterListStateHolder& holder, const QString& searchHint, const QString& addText,
                     QAbstractButton* includeDeleted, QWidget* parent = nullptr);

    SearchField* searchField() const { return _search; }
    QPushButton* addButton() const { return _add; }
    QLabel* totalLabel() const { return _total; }

    // Sets the switch to the holder's setting without toggling the holder again.
    void showIncludeDeleted();
    // "Total: N".
    void showTotal(int count);

private:
    MasterListStateHolder& _holder;
    SearchField* _search;
    QPushButton* _add;
    QAbstractButton* _includeDeleted;
    QLabel* _total;
};
