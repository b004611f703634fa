/*
 * Drives a row model through a small two-column subclass and checks what a view would see: the
 * role values of its cells, the lookups by id and the signals for resets and single-line changes.
 * The subclass supplies texts, sort values and tones; the base turns them into roles and keeps ids
 * matched to rows. Each test attaches Qt's model tester before the first setRows, so a change that
 * breaks the item-model contract ends the run at once. The expected values follow from the row
 * index, because one generator makes the loaded rows.
 */
#include "core/models/table_model_base.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
struct Item {
    QString id;
    QString name;
    double stock = 0;
};

// A model as a screen writes one: two columns, the stock on the right and red at 0.
class ItemModel : public RowTableModel<Item> {
public:
    // The flag on the second column puts its cells on the right, and the lambda supplies the id
    // that rowOfId, idAt and IdRole answer with.
    ItemModel()
        : RowTableModel<Item>({{QStringLiteral("Name")}, {QStringLiteral("Stock"), true}},
                              [](const Item& item) { return item.id; }) {}

protected:
    QVariant display(const Item& item, int column) const override {
        return column == 0 ? QVariant(item.name) : QVariant(QString::number(item.stock));
    }
    // Stock sorts as a number, not as its displayed text: as text, "10" would come before "9".
    QVariant sortValue(const Item& item, int column) const override {
        return column == 0 ? QVariant(item.name) : QVariant(item.stock);
    }
    // Only a stock of exactly 0 in column 1 is an error; a negative stock stays plain.
    CellTone tone(const Item& item, int column) const override {
        return column == 1 && item.stock == 0 ? CellTone::error : CellTone::plain;
    }
};

// Stock runs 0, 1, 2 and starts again. With four items, row 3 has 3 % 3 = 0 and is red, while row
// 1 has 1 and is plain.
QList<Item> items(int count) {
    QList<Item> list;
    for (int i = 0; i < count; ++i)
        list.append({QStringLiteral("id-%1").arg(i), QStringLiteral("Item %1").arg(i), double(i % 3)});
    return list;
}
} // namespace

TEST(TableModelBaseTest, GivesEveryRoleAViewReads) {
    ItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(items(4));
    ASSERT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Stock"));
    const QModelIndex stock = model.index(3, 1);
    EXPECT_EQ(stock.data().toString(), QStringLiteral("0"));
    EXPECT_EQ(stock.data(TableModelBase::SortRole).toDouble(), 0.0);
    EXPECT_EQ(stock.data(TableModelBase::StateRole).value<CellTone>(), CellTone::error);
    EXPECT_EQ(model.index(1, 1).data(TableModelBase::StateRole).value<CellTone>(), CellTone::plain);
    EXPECT_EQ(stock.data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(model.index(3, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignLeft | Qt::AlignVCenter);
    // Asked on the stock cell on purpose: the id and the whole item belong to the row, so any
    // column has to give them.
    EXPECT_EQ(stock.data(TableModelBase::IdRole).toString(), QStringLiteral("id-3"));
    EXPECT_EQ(stock.data(TableModelBase::RowRole).value<Item>().name, QStringLiteral("Item 3"));
    // A role the model has nothing for must give an invalid value, or a view would try to draw an
    // icon.
    EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).isValid());
}

TEST(TableModelBaseTest, FindsRowsByIdThroughResetsAndLineChanges) {
    ItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The spies exist before the first load, so that load is the one reset counted at the end.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.setRows(items(3));
    EXPECT_EQ(model.rowOfId(QStringLiteral("id-2")), 2);
    EXPECT_EQ(model.rowOfId(QStringLiteral("missing")), -1);

    // A line at a time, as a cart changes: no reset, and the ids move with their rows.
    model.insertRowAt(0, {QStringLiteral("new"), QStringLiteral("New"), 5});
    EXPECT_EQ(model.rowOfId(QStringLiteral("new")), 0);
    EXPECT_EQ(model.rowOfId(QStringLiteral("id-2")), 3);
    model.replaceRowAt(1, {QStringLiteral("id-0"), QStringLiteral("Renamed"), 0});
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("Renamed"));
    ASSERT_EQ(changed.size(), 1);
    // The change covers both columns of row 1, so a view repaints the stock as well as the name.
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), model.index(1, 0));
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>(), model.index(1, 1));
    model.removeRowAt(0);
    // Removing row 0 takes its id out of the lookup and brings id-2 back from row 3 to row 2.
    EXPECT_EQ(model.rowOfId(QStringLiteral("new")), -1);
    EXPECT_EQ(model.rowOfId(QStringLiteral("id-2")), 2);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(removed.size(), 1);

    // An empty load must drop the old ids too, and idAt gives an empty string when the row does
    // not exist.
    model.setRows({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.rowOfId(QStringLiteral("id-1")), -1);
    EXPECT_EQ(model.idAt(0), QString());
}

TEST(TableModelBaseTest, ANarrowedReloadShowsOnlyTheChosenRecordsAndLineChangesWorkOnThem) {
    ItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QList<Item> all = items(6);
    // The second list holds positions in the first and sets the order shown: row 0 is Item 4, row
    // 1 is Item 1 and row 2 is Item 5.
    model.setRows(all, {4, 1, 5});
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Item 4"));
    EXPECT_EQ(model.index(2, 1).data(TableModelBase::IdRole).toString(), QStringLiteral("id-5"));
    EXPECT_EQ(model.rowAt(1).name, QStringLiteral("Item 1"));
    EXPECT_EQ(model.rowOfId(QStringLiteral("id-1")), 1);
    EXPECT_EQ(model.rowOfId(QStringLiteral("id-0")), -1);
    EXPECT_EQ(model.idAt(3), QString());

    // A line change after a narrowed reload changes the row shown there, never the caller's list.
    model.replaceRowAt(0, {QStringLiteral("id-4"), QStringLiteral("Renamed"), 1});
    // Takes out Item 1, so Item 5 moves up from row 2 to row 1.
    model.removeRowAt(1);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Renamed"));
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("Item 5"));
    EXPECT_EQ(model.rows().size(), 2);
    EXPECT_EQ(all.at(4).name, QStringLiteral("Item 4"));

    // A full load must forget the earlier choice: id-0, not found a moment ago, is row 0 again.
    model.setRows(all);
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.rowOfId(QStringLiteral("id-0")), 0);
}
