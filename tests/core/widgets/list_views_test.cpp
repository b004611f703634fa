/*
 * Drives the list widgets (table, cards, tiles and the page frame that swaps them) over one small
 * product model, with real clicks, keys and resizes. Rows come from a deterministic generator,
 * pass through the model as text and tones, and reach the views through their delegates; the tests
 * then read back widths, rectangles, signals and ids. Records are followed by id and not by row,
 * so reloads can reorder them. The fixture owns the model, which therefore outlives the views a
 * test creates, and most geometry is read only after the window is shown and its events are
 * processed.
 */
#include "core/models/table_model_base.h"
#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/badge_delegate.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/cell_delegate.h"
#include "core/widgets/data_table.h"
#include "core/widgets/emphasis_cell_delegate.h"
#include "core/widgets/kpi_card.h"
#include "core/widgets/kpi_grid.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/row_actions_delegate.h"
#include "core/widgets/search_field.h"
#include "core/widgets/weighted_header_view.h"
#include "support/platform_fixture.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace {
// One record of the sample model. The id is what selection and expansion hold on to; the other
// fields are shown as cells.
struct Stocked {
    QString id;
    QString name;
    QString sku;
    double stock = 0;
    double price = 0;
};

// Column positions, in the order of the header list given to the StockedModel constructor. The
// enum is unscoped so that its values serve directly as section indexes; a reordering has to be
// made in both places, and in the weight lists too.
enum Column { name, sku, stock, price, status, actions };

// A products-like model, as a screen's model would be written on the base.
class StockedModel : public RowTableModel<Stocked> {
public:
    // The `true` beside Stock and Price marks those two headers apart from the text columns. The
    // function passed second supplies the id by which a view finds a row again after setRows.
    StockedModel()
        : RowTableModel<Stocked>({{"Name"}, {"SKU"}, {"Stock", true}, {"Price", true}, {"Status"}, {""}},
                                 [](const Stocked& row) { return row.id; }) {}

protected:
    QVariant display(const Stocked& row, int column) const override {
        switch (column) {
        case name:
            return row.name;
        case sku:
            return row.sku;
        case stock:
            return NumberFormat::decimal(row.stock);
        case price:
            return QStringLiteral("₹ ") + NumberFormat::money(row.price);
        case status:
            // Exactly 0 is out of stock, anything else under 5 is low, and 5 itself is in stock.
            // tone() uses the same limits, so a change here needs the same change there or the
            // word and its colour disagree.
            return row.stock == 0  ? QStringLiteral("Out of stock")
                   : row.stock < 5 ? QStringLiteral("Low")
                                   : QStringLiteral("In stock");
        // The actions column lands here: it has no text, since its delegate draws the buttons.
        default:
            return {};
        }
    }
    CellTone tone(const Stocked& row, int column) const override {
        // Stock and status share one tone, so the number and the badge of a row match.
        if (column == stock || column == status)
            return row.stock == 0 ? CellTone::error : row.stock < 5 ? CellTone::warning : CellTone::success;
        return CellTone::plain;
    }
};

// Builds the same `count` rows on each call, with ids p-0, p-1 and so on, so a reload can be
// compared with what came before. Names repeat every six rows: the third holds markup that has to
// appear as written, and the fourth is long enough to be cut. Row 8, for example, gets the third
// name, SKU-1008, stock 56 % 12 = 8 and price 125.5.
QList<Stocked> catalogue(int count) {
    static const char* names[] = {
        "Basmati Rice 5kg",
        "Toor Dal 1kg",
        "<b>Sunflower Oil</b> 1L",
        "Whole Wheat Atta 10kg Family Pack with a very long descriptive name that goes on",
        "Sugar 1kg",
        "Tea Leaves 250g"};
    QList<Stocked> rows;
    for (int i = 0; i < count; ++i)
        rows.append({QStringLiteral("p-%1").arg(i), QString::fromUtf8(names[i % 6]),
                     QStringLiteral("SKU-%1").arg(1000 + i), double((i * 7) % 12), 45.5 + i * 10});
    return rows;
}

// The order matters to the tests, which pick a button by position: the rectangle at 1 is "batch".
// The first string is the key reported by the signals.
const QList<RowAction> editAndBatch = {
    {QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Edit")},
    {QStringLiteral("batch"), QStringLiteral("add_box"), QStringLiteral("Add batch"), CellTone::primary},
    {QStringLiteral("deactivate"), QStringLiteral("block"), QStringLiteral("Deactivate"), CellTone::error},
};

class ListViewsTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        AppTheme::apply(*qApp, ThemeMode::light);
        // Thirty rows are more than the windows used here can show at once, so scrolling and rows
        // out of view come into play.
        model.setRows(catalogue(30));
    }
    void TearDown() override {
        AppTheme::apply(*qApp, ThemeMode::light);
        PlatformFixture::TearDown();
    }
    // Shows the widget and waits for it to become the active window, without which focus and key
    // events may not reach it. It returns void because ASSERT_TRUE needs that; a failure leaves
    // this helper, not the calling test.
    static void showActive(QWidget& widget, int width, int height) {
        widget.resize(width, height);
        widget.show();
        widget.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
        // Lets layout and resize events run, so that callers can read settled geometry.
        QApplication::processEvents();
    }
    // A table on the fixture's model with the five data columns weighted 3:2:1:1:1. The actions
    // column has no weight because its width is fixed by its buttons. The caller owns the table
    // and must drop it before the fixture goes.
    std::unique_ptr<DataTable> table() {
        auto view = std::make_unique<DataTable>();
        view->setModel(&model);
        view->setColumnWeights({3, 2, 1, 1, 1});
        view->setItemDelegateForColumn(status, new BadgeDelegate(view.get()));
        view->setActionsColumn(actions, new RowActionsDelegate(editAndBatch));
        return view;
    }
    // Maps the parts of a card to model columns. Stock is the one line always listed, while the
    // SKU and price under `details` appear when a card is expanded, which is where the two extra
    // lines of height in the expansion test come from.
    CardLayout cardLayout() const {
        CardLayout layout;
        layout.title = name;
        layout.subtitle = sku;
        layout.trailing = price;
        layout.badge = status;
        layout.lines = {stock};
        layout.details = {sku, price};
        return layout;
    }

    StockedModel model;
};
} // namespace

// Declared ahead because a test above its definition uses it.
bool anyCellCut(const DataTable& view, int column);

// The width the widest cell of `column` needs on one line.
int widestCell(const DataTable& view, int column) {
    QStyleOptionViewItem option;
    // The option is filled from the view so that the delegate measures with the view's own font
    // and style; a bare option could give a different width from the one the header worked out.
    option.initFrom(&view);
    option.font = view.font();
    int widest = 0;
    for (int row = 0; row < view.model()->rowCount(); ++row) {
        const QModelIndex index = view.model()->index(row, column);
        // Each cell is asked through the delegate that paints it, so a badge counts with its own
        // extra width. A model without rows gives 0.
        widest = qMax(widest, view.itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    return widest;
}

TEST_F(ListViewsTest, DataTableSharesTheWidthByWeightAroundAFixedActionsColumn) {
    auto view = table();
    showActive(*view, 1002, 500);
    const int actionsWidth = RowActionStrip::widthFor(3);
    EXPECT_EQ(view->horizontalHeader()->sectionSize(actions), actionsWidth);
    // The viewport is narrower than the window by the frame and any vertical scroll bar, so the
    // share is taken from it and not from 1002.
    const int spare = view->viewport()->width() - actionsWidth;
    int total = 0;
    for (int column = name; column <= status; ++column)
        total += view->horizontalHeader()->sectionSize(column);
    // Dividing by weight leaves fractions of a pixel. The sum must still come out exact, or there
    // would be a gap at the right edge or a needless scroll bar.
    EXPECT_EQ(total, spare) << "the weighted columns fill the rest exactly";
    EXPECT_EQ(view->horizontalHeader()->height(), WeightedHeaderView::height);
    EXPECT_EQ(view->rowHeight(0), DataTable::standardRowHeight);
}

// Two name columns share by their weights while both need more than their share; one whose longest
// cell needs less gives the rest to the other rather than have it wrap; when both read whole, the
// room left widens both by their weights.
TEST_F(ListViewsTest, ANameColumnWithRoomToSpareGivesItToTheOneBesideIt) {
    const QString longSku = QStringLiteral("SKU-WHOLESALE-GRAINS-AND-PULSES-DISTRIBUTORS-000123");
    struct Case {
        const char* name;
        QString productName;
        QString sku;
        // Which of the three sharing outcomes a case should end in, checked by the switch below.
        enum { byWeight, skuAsNeeded, bothWiderByWeight } expect;
    };
    const Case cases[] = {
        {"both long", QStringLiteral("Whole Wheat Atta 10kg Family Pack with a very long descriptive name"),
         longSku, Case::byWeight},
        {"short code",
         QStringLiteral("Madurai Pulses Traders Premium Toor Dal Unpolished 25kg Bag, Wholesale Pack of Ten "
                        "Bags for Retail Shops and Kirana Stores"),
         QStringLiteral("SKU-1000"), Case::skuAsNeeded},
        {"both short", QStringLiteral("Tea"), QStringLiteral("SKU-1"), Case::bothWiderByWeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<Stocked> rows = catalogue(4);
        for (Stocked& row : rows) {
            row.name = c.productName;
            row.sku = c.sku;
        }
        model.setRows(rows);
        auto view = table();
        // With these three hidden, the weights left are 3 and 2, so the plain shares are 3/5 and
        // 2/5 of the spare width.
        for (const int column : {stock, price, status})
            view->setColumnHidden(column, true);
        // The same table is resized from 1002 to 800, so the widths must be shared afresh and not
        // kept from the first pass.
        for (const int width : {1002, 800}) {
            SCOPED_TRACE(width);
            showActive(*view, width, 500);
            const int spare = view->viewport()->width() - RowActionStrip::widthFor(3);
            EXPECT_EQ(view->columnWidth(name) + view->columnWidth(sku), spare);
            const int skuNeeds = widestCell(*view, sku);
            const int nameNeeds = widestCell(*view, name);
            switch (c.expect) {
            case Case::byWeight:
                // One pixel is allowed for rounding: a spare width of 801 would split as 480.6 and
                // 320.4.
                EXPECT_NEAR(view->columnWidth(name), spare * 3 / 5, 1);
                EXPECT_NEAR(view->columnWidth(sku), spare * 2 / 5, 1);
                break;
            case Case::skuAsNeeded:
                // The SKU column shrinks to its longest cell, within two pixels, and the name has
                // to gain what it gave up, so it passes its 3/5.
                EXPECT_NEAR(view->columnWidth(sku), skuNeeds, 2);
                EXPECT_FALSE(anyCellCut(*view, sku));
                EXPECT_GT(view->columnWidth(name), spare * 3 / 5);
                break;
            case Case::bothWiderByWeight:
                EXPECT_FALSE(anyCellCut(*view, name));
                EXPECT_FALSE(anyCellCut(*view, sku));
                EXPECT_GT(view->columnWidth(sku), skuNeeds);
                EXPECT_GT(view->columnWidth(name), nameNeeds);
                // The surplus is compared, not the whole width: being wider alone could come from
                // the name simply needing more.
                EXPECT_GT(view->columnWidth(name) - nameNeeds, view->columnWidth(sku) - skuNeeds)
                    << "the heavier column takes more of the room left";
                break;
            }
        }
    }
}

// Whether any shown cell of `column` is cut or wraps, measured in the cell's own font and width.
bool anyCellCut(const DataTable& view, int column) {
    // A delegate set for the column wins over the table's general one, as it does when painting.
    // The column's delegate must be a CellDelegate, because cutsOrWraps belongs to that class.
    auto* delegate = qobject_cast<CellDelegate*>(
        view.itemDelegateForColumn(column) ? view.itemDelegateForColumn(column) : view.itemDelegate());
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    for (int row = 0; row < view.model()->rowCount(); ++row) {
        const QModelIndex index = view.model()->index(row, column);
        // Uses the column width of this moment, so the table must be laid out before the call. All
        // rows of the model are checked, including those scrolled out of view.
        option.rect = QRect(0, 0, view.columnWidth(column), DataTable::standardRowHeight);
        if (delegate->cutsOrWraps(option, index))
            return true;
    }
    return false;
}

// Codes, quantities, amounts and badges take the width their longest cell needs; the name takes
// what is left and is cut, whatever the weights say. Too narrow for all of that, the table scrolls
// sideways rather than cut a number.
TEST_F(ListViewsTest, WholeColumnsNeverCutAndTheNameTakesTheRest) {
    QList<Stocked> rows = catalogue(12);
    // These two cells are much longer than their neighbours, so a width taken from the first row
    // or from the title would cut them.
    rows[5].sku = QStringLiteral("SKU-WHOLESALE-000123");
    rows[7].price = 98765432.5;
    model.setRows(rows);
    auto view = table();
    view->setColumnWeights({1, 3, 3, 3, 3}); // weights alone would starve the name
    view->setWholeColumns({sku, stock, price, status});
    struct Case {
        int width;
        // Whether the window is too narrow for the whole columns together, so that the table
        // scrolls sideways.
        bool scrolls;
    } cases[] = {{1200, false}, {900, false}, {420, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        showActive(*view, c.width, 700);
        for (const int column : {sku, stock, price, status})
            EXPECT_FALSE(anyCellCut(*view, column)) << "column " << column;
        int taken = 0;
        // Everything except the name is added up, the actions column included, so the viewport's
        // width less this sum is what the name should get.
        for (int column = sku; column <= actions; ++column)
            taken += view->columnWidth(column);
        if (c.scrolls) {
            EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);
        } else {
            EXPECT_EQ(view->columnWidth(name), view->viewport()->width() - taken);
            // The name absorbs the remainder exactly, so there is nothing left to scroll to.
            EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
        }
        EXPECT_TRUE(anyCellCut(*view, name)) << "the long name is cut, with its tooltip";
        // This holds in the narrow case too: the name stops shrinking at its title's width, and
        // the rest overflows into scrolling.
        EXPECT_GE(view->columnWidth(name), view->weightedHeader()->titleWidth(name))
            << "a name column is never narrower than its title";
    }

    // A bigger amount after a reload widens its column.
    rows[2].price = 1234567890.25;
    // The column has already been measured for the old rows, so this reload has to make it measure
    // again.
    model.setRows(rows);
    showActive(*view, 1200, 700);
    EXPECT_FALSE(anyCellCut(*view, price));
}

// A long list is measured around the rows in view; a wider figure further down widens its column
// once it is scrolled to.
TEST_F(ListViewsTest, AWholeColumnWidensForTheRowsScrolledTo) {
    QList<Stocked> rows = catalogue(600);
    // Far outside the first rows shown at a height of 400, so the width noted in `before` can't
    // have taken it into account.
    rows[590].price = 987654321.75;
    model.setRows(rows);
    auto view = table();
    view->setWholeColumns({sku, stock, price, status});
    showActive(*view, 1000, 400);
    const int before = view->columnWidth(price);
    view->scrollTo(model.index(590, price));
    // The wider width is read after the events that follow the scroll have run.
    QApplication::processEvents();
    EXPECT_GT(view->columnWidth(price), before);
    QStyleOptionViewItem option;
    option.initFrom(view.get());
    option.rect = QRect(0, 0, view->columnWidth(price), DataTable::standardRowHeight);
    EXPECT_FALSE(
        qobject_cast<CellDelegate*>(view->itemDelegate())->cutsOrWraps(option, model.index(590, price)));
}

TEST_F(ListViewsTest, DataTableKeepsItsCurrentRowByIdAcrossAReload) {
    auto view = table();
    showActive(*view, 1000, 300);
    view->setFocus();
    // The reload checks below mean nothing unless the row was really made current, so a failure
    // stops the test.
    ASSERT_TRUE(view->setCurrentId(QStringLiteral("p-20")));
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->currentIndex())))
        << "the current row is scrolled into view";
    // Moves from p-20 to p-21 by keyboard, so the id followed from here on was set by the user's
    // route and not by setCurrentId.
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(view->currentId(), QStringLiteral("p-21"));
    EXPECT_TRUE(view->selectionModel()->isRowSelected(view->currentIndex().row(), {}));

    // A reload that puts rows before it: the same record stays current, at its new row.
    QList<Stocked> reloaded = catalogue(30);
    reloaded.prepend(
        {QStringLiteral("new-1"), QStringLiteral("Ghee 500ml"), QStringLiteral("SKU-1"), 3, 320});
    reloaded.prepend({QStringLiteral("new-2"), QStringLiteral("Salt 1kg"), QStringLiteral("SKU-2"), 9, 20});
    model.setRows(reloaded);
    EXPECT_EQ(view->currentId(), QStringLiteral("p-21"));
    // Two rows were put in front, so p-21 moves from row 21 to 21 + 2 = 23, and the selection has
    // to move with it.
    EXPECT_EQ(view->currentIndex().row(), 23);
    EXPECT_TRUE(view->selectionModel()->isRowSelected(23, {}));

    // A reload without it: no current row.
    model.setRows(catalogue(10));
    EXPECT_EQ(view->currentId(), QString());
}

TEST_F(ListViewsTest, RowActionClickAndEnterReportTheRowsId) {
    auto view = table();
    showActive(*view, 1000, 400);
    auto* delegate = static_cast<RowActionsDelegate*>(view->itemDelegateForColumn(actions));
    QSignalSpy triggered(delegate, &RowActionsDelegate::triggered);
    // Both spies listen from before the first click, so the counts below also show what must not
    // be reported: after Enter there is one activation, hence the click on an action button caused
    // none.
    QSignalSpy activated(view.get(), &DataTable::rowActivated);
    const QModelIndex cell = model.index(2, actions);
    // The rectangles come from the delegate in viewport coordinates, so the click lands on the
    // button whatever its size and spacing.
    const QList<QRect> rects = delegate->actionRects(view->visualRect(cell), cell);
    ASSERT_EQ(rects.size(), 3);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rects.at(1).center());
    ASSERT_EQ(triggered.size(), 1);
    EXPECT_EQ(triggered.at(0).at(0).toString(), QStringLiteral("batch"));
    EXPECT_EQ(triggered.at(0).at(1).toString(), QStringLiteral("p-2"));

    // A row may hide an action; the others close up.
    delegate->setShownIf([](const QModelIndex& index, const QString& key) {
        // Hides "deactivate" in row 2 alone, leaving 3 - 1 = 2 buttons there.
        return key != QLatin1String("deactivate") || index.row() != 2;
    });
    EXPECT_EQ(delegate->actionRects(view->visualRect(cell), cell).size(), 2);

    view->setFocus();
    view->setCurrentId(QStringLiteral("p-4"));
    QTest::keyClick(view.get(), Qt::Key_Return);
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.at(0).at(0).toString(), QStringLiteral("p-4"));
    // A double click is a press and release, then the double-click press and a release.
    const QPoint second = view->visualRect(model.index(1, name)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second);
    // The count goes from 1 to 2, so the single click before the double click activated nothing.
    ASSERT_EQ(activated.size(), 2);
    EXPECT_EQ(activated.at(1).at(0).toString(), QStringLiteral("p-1"));
}

TEST_F(ListViewsTest, CellsWrapOntoTwoLinesAndCutTheRest) {
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    // Starts as true so that the first false below proves fitLines wrote to it.
    bool cut = true;
    // Tags are measured and returned as ordinary characters, since cell text is never read as
    // markup.
    EXPECT_EQ(CellDelegate::fitLines(QStringLiteral("<b>Rice</b>"), font, 400, &cut),
              QStringList{"<b>Rice</b>"});
    EXPECT_FALSE(cut);
    const QString two = QStringLiteral("Whole Wheat Atta Family Pack");
    // Wide enough for the first three words and two pixels more, so "Family" must go to a second
    // line.
    const int width = metrics.horizontalAdvance(QStringLiteral("Whole Wheat Atta ")) + 2;
    EXPECT_EQ(CellDelegate::fitLines(two, font, width, &cut),
              (QStringList{"Whole Wheat Atta", "Family Pack"}));
    EXPECT_FALSE(cut);
    // The added words would need a third line. The second line takes what it can and ends in an
    // ellipsis (0x2026), which has to fit within the width as well.
    const QStringList three =
        CellDelegate::fitLines(two + QStringLiteral(" with extra long words"), font, width, &cut);
    ASSERT_EQ(three.size(), 2);
    EXPECT_TRUE(three.at(1).endsWith(QChar(0x2026)));
    EXPECT_LE(metrics.horizontalAdvance(three.at(1)), width);
    EXPECT_TRUE(cut);
}

// A reference never wraps: "JV-20260315-000" over "1" reads as another number. Cut, it keeps its
// series and its sequence number.
TEST_F(ListViewsTest, AReferenceStandsOnOneLineCutInItsMiddle) {
    const EmphasisCellDelegate reference(EmphasisCellDelegate::Emphasis::fixedPitch);
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics metrics(font);
    const QString number = QStringLiteral("JV-20260315-0001");
    bool cut = true;
    // The width is exactly the text's own advance, the tightest at which it must stay whole.
    EXPECT_EQ(reference.textLines(number, font, metrics.horizontalAdvance(number), &cut),
              QStringList{number});
    EXPECT_FALSE(cut);
    // Room for about this much of the number. The checks below look at the start, the end and the
    // ellipsis, not at an exact string, because the cut point depends on the system's fixed font.
    const int narrow = metrics.horizontalAdvance(QStringLiteral("JV-2026…-0001"));
    const QStringList lines = reference.textLines(number, font, narrow, &cut);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(cut);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("JV-"))) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("-0001"))) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().contains(QChar(0x2026)));
    EXPECT_LE(metrics.horizontalAdvance(lines.first()), narrow);
}

TEST_F(ListViewsTest, TextThatFitsIsNeverCutInTheThemesLetterSpacedFonts) {
    for (const auto role : {AppTheme::TextRole::bodySmall, AppTheme::TextRole::labelMedium,
                            AppTheme::TextRole::labelSmall, AppTheme::TextRole::titleSmall}) {
        const QFont font = AppTheme::current().textStyle(role).font();
        const QFontMetrics metrics(font);
        for (const QString& text :
             {QStringLiteral("Stock: "), QStringLiteral("Out of stock"), QStringLiteral("SKU-1002")}) {
            // The whole-pixel advance can fall a fraction short of the text, where Qt's own elision cuts.
            const int advance = metrics.horizontalAdvance(text);
            EXPECT_EQ(CellDelegate::elide(metrics, text, advance), text) << text.toStdString();
            EXPECT_EQ(CellDelegate::fitLines(text, font, advance), QStringList{text}) << text.toStdString();
            // Eight pixels less is a real shortage, so the allowance made for fractions of a pixel
            // mustn't let the text through uncut.
            EXPECT_TRUE(CellDelegate::elide(metrics, text, advance - 8).endsWith(QChar(0x2026)))
                << text.toStdString();
        }
    }
}

TEST_F(ListViewsTest, CardsExpandByIdAndKeepItAcrossAReload) {
    CardListView cards(cardLayout());
    cards.setModel(&model);
    cards.setExpandable(true);
    cards.setActions(editAndBatch);
    showActive(cards, 420, 600);
    QSignalSpy expanded(&cards, &CardListView::expandedChanged);
    QSignalSpy action(&cards, &CardListView::actionTriggered);
    // The height is read before expanding, so the later checks add to it and don't depend on the
    // font or the padding.
    const int collapsed = cards.visualRect(model.index(1, 0)).height();
    QTest::mouseClick(cards.viewport(), Qt::LeftButton, {},
                      cards.visualRect(model.index(1, 0)).topLeft() + QPoint(60, 20));
    QApplication::processEvents();
    EXPECT_TRUE(cards.isExpanded(QStringLiteral("p-1")));
    // `details` lists two columns, so the card grows by two lines and a further 9 pixels.
    EXPECT_EQ(cards.visualRect(model.index(1, 0)).height(), collapsed + 9 + 2 * CardDelegate::lineHeight);
    EXPECT_EQ(expanded.size(), 1);

    // A click on an action reports it and toggles nothing.
    const QList<QRect> rects = cards.cardDelegate()->actionRects(cards.visualRect(model.index(0, 0)));
    ASSERT_EQ(rects.size(), 3);
    // This goes to the card of p-0, which is not the current one; p-1 is still current further
    // down, so an action doesn't move the current row either.
    QTest::mouseClick(cards.viewport(), Qt::LeftButton, {}, rects.at(0).center());
    ASSERT_EQ(action.size(), 1);
    EXPECT_EQ(action.at(0).at(0).toString(), QStringLiteral("edit"));
    EXPECT_EQ(action.at(0).at(1).toString(), QStringLiteral("p-0"));
    EXPECT_FALSE(cards.isExpanded(QStringLiteral("p-0")));

    // Reloaded in another order: the same record is still expanded and current.
    QList<Stocked> reversed = catalogue(30);
    std::reverse(reversed.begin(), reversed.end());
    model.setRows(reversed);
    QApplication::processEvents();
    EXPECT_EQ(cards.currentId(), QStringLiteral("p-1"));
    EXPECT_TRUE(cards.isExpanded(QStringLiteral("p-1")));
    // In reverse order p-1 stands at row 29 - 1 = 28, and the extra height has to be there and not
    // at row 1.
    EXPECT_EQ(cards.visualRect(model.index(28, 0)).height(), collapsed + 9 + 2 * CardDelegate::lineHeight);

    cards.setFocus();
    // Space toggles the current card, which is p-1 and expanded, so it closes.
    QTest::keyClick(&cards, Qt::Key_Space);
    EXPECT_FALSE(cards.isExpanded(QStringLiteral("p-1")));
    cards.setExpanded(QStringLiteral("p-3"), true);
    cards.setExpanded(QStringLiteral("p-4"), true);
    cards.collapseAll();
    EXPECT_FALSE(cards.isExpanded(QStringLiteral("p-3")));
    EXPECT_FALSE(cards.isExpanded(QStringLiteral("p-4")));
}

TEST_F(ListViewsTest, TileGridFitsAsManyColumnsAsTheWidthHolds) {
    CardListView tiles(cardLayout());
    tiles.setModel(&model);
    tiles.setTileGrid(200, 0.8, 12);
    const struct {
        int width;
        // The counts equal the width divided by 200 + 12, rounded up: 212 gives 1, 213 already
        // gives 2, and 1000 / 212 = 4.7 gives 5.
        int columns;
    } cases[] = {{212, 1}, {213, 2}, {424, 2}, {425, 3}, {1000, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(tiles.tileColumnsFor(c.width), c.columns) << c.width;

    showActive(tiles, 900, 600);
    QSignalSpy activated(&tiles, &CardListView::rowActivated);
    // Taken from the viewport, as a scroll bar can leave less room than the window's 900 and so
    // change the count.
    const int columns = tiles.tileColumnsFor(tiles.viewport()->width());
    const QRect first = tiles.visualRect(model.index(0, 0));
    const QRect second = tiles.visualRect(model.index(1, 0));
    // Tiles fill row by row, so the index equal to the column count is the first tile of the
    // second row.
    const QRect below = tiles.visualRect(model.index(columns, 0));
    EXPECT_EQ(first.top(), second.top());
    EXPECT_GT(below.top(), first.bottom());
    EXPECT_EQ(below.left(), first.left());
    // The ratio is width over height: a tile 160 wide would be 200 high.
    EXPECT_EQ(first.height(), qRound(first.width() / 0.8));

    // The arrow keys walk the grid; Enter activates.
    tiles.setFocus();
    tiles.setCurrentId(QStringLiteral("p-0"));
    QTest::keyClick(&tiles, Qt::Key_Right);
    QTest::keyClick(&tiles, Qt::Key_Down);
    // Right moves from tile 0 to tile 1, and Down adds a full row of columns.
    EXPECT_EQ(tiles.currentIndex().row(), 1 + columns);
    QTest::keyClick(&tiles, Qt::Key_Return);
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.at(0).at(0).toString(), QStringLiteral("p-%1").arg(1 + columns));
}

TEST_F(ListViewsTest, ListPageFrameSwitchesStatesAndViewsOnOneModel) {
    ListPageFrame frame;
    auto view = table();
    // release() hands the table on to the frame, so the unique_ptr no longer deletes it.
    auto* wide = view.release();
    auto* narrow = new CardListView(cardLayout());
    narrow->setModel(&model);
    frame.setViews(wide, narrow);
    QSignalSpy narrowed(&frame, &ListPageFrame::narrowChanged);
    QSignalSpy retried(&frame, &ListPageFrame::retryRequested);
    showActive(frame, 1000, 600);
    EXPECT_FALSE(frame.isNarrow());
    EXPECT_TRUE(wide->isVisible());
    wide->setFocus();
    wide->setCurrentId(QStringLiteral("p-7"));

    // 899 is one pixel under the limit for the wide layout and 900, further down, is on it, so the
    // two resizes cross it once each way.
    frame.resize(899, 600);
    QApplication::processEvents();
    EXPECT_TRUE(frame.isNarrow());
    EXPECT_EQ(frame.currentView(), narrow);
    EXPECT_TRUE(narrow->isVisible());
    EXPECT_FALSE(wide->isVisible());
    EXPECT_EQ(narrow->currentId(), QStringLiteral("p-7")) << "the other view takes the current row over";
    // Focus follows the current row into the other view, so the keyboard goes on working after a
    // resize.
    EXPECT_TRUE(narrow->hasFocus());
    frame.resize(900, 600);
    QApplication::processEvents();
    EXPECT_FALSE(frame.isNarrow());
    // One signal for each crossing, and none for the first showing at 1000.
    EXPECT_EQ(narrowed.size(), 2);

    frame.setEmptyTexts(QStringLiteral("No products found"), QStringLiteral("Try another search"));
    frame.setState(ListPageFrame::State::empty);
    EXPECT_TRUE(frame.emptyState()->isVisible());
    EXPECT_EQ(frame.emptyState()->title(), QStringLiteral("No products found"));
    // showError changes the state by itself, without a setState call. The text holds tags, and the
    // label below must be plain text to show them as written.
    frame.showError(QStringLiteral("<b>Failed</b> to load products"));
    EXPECT_EQ(frame.state(), ListPageFrame::State::error);
    EXPECT_FALSE(wide->isVisible());
    // The label is found by its object name, so renaming it in the frame breaks this lookup.
    auto* error = frame.findChild<QLabel*>(QStringLiteral("list_page_error"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->textFormat(), Qt::PlainText);
    EXPECT_TRUE(error->isVisible());
    QTest::mouseClick(frame.retryButton(), Qt::LeftButton);
    EXPECT_EQ(retried.size(), 1);
    frame.setState(ListPageFrame::State::content);
    EXPECT_TRUE(wide->isVisible());
    // The current row outlasts the empty and error states, because the views are hidden and not
    // rebuilt.
    EXPECT_EQ(wide->currentId(), QStringLiteral("p-7"));
}

namespace {
// A list screen put together from the kit, as a feature page would.
std::unique_ptr<ListPageFrame> sampleListPage(StockedModel& model, const CardLayout& layout) {
    auto frame = std::make_unique<ListPageFrame>();
    frame->setAutoFillBackground(true);
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Products"));
    title->setFont(AppTheme::current().textStyle(AppTheme::TextRole::headlineMedium).font());
    row->addWidget(title);
    row->addStretch();
    auto* search = new SearchField(QStringLiteral("Search products..."));
    search->setText(QStringLiteral("rice"));
    search->setFixedWidth(260);
    row->addWidget(search);
    row->addWidget(new QPushButton(QStringLiteral("Add Product")));
    frame->setHeader(header);
    auto* kpis = new KpiGrid;
    kpis->addCard(new KpiCard("Products", "30", "inventory_2",
                              AppTheme::current().color(AppTheme::ColorRole::primary)));
    kpis->addCard(new KpiCard("Out of stock", "5", "error_outline",
                              AppTheme::current().color(AppTheme::ColorRole::error)));
    frame->setKpiArea(kpis);
    auto* table = new DataTable;
    table->setModel(&model);
    table->setColumnWeights({3, 2, 1, 1, 1});
    table->setItemDelegateForColumn(status, new BadgeDelegate(table));
    table->setActionsColumn(actions, new RowActionsDelegate(editAndBatch));
    auto* cards = new CardListView(layout);
    cards->setModel(&model);
    cards->setExpandable(true);
    cards->setActions(editAndBatch);
    frame->setViews(table, cards);
    // A current row and an expanded card are set so that the pictures show those looks too.
    table->setCurrentId(QStringLiteral("p-2"));
    cards->setExpanded(QStringLiteral("p-1"), true);
    return frame;
}
} // namespace

TEST_F(ListViewsTest, ScreenshotsOfAListPageInBothThemesAndWidths) {
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    // Saving a picture doesn't create missing folders, so the folder is made first.
    QDir().mkpath(folder);
    const struct {
        ThemeMode theme;
        int width;
        const char* file;
    } shots[] = {{ThemeMode::light, 1200, "kit_list_wide_light.png"},
                 {ThemeMode::dark, 1200, "kit_list_wide_dark.png"},
                 {ThemeMode::light, 560, "kit_list_narrow_light.png"},
                 {ThemeMode::dark, 560, "kit_list_narrow_dark.png"}};
    for (const auto& shot : shots) {
        // Comes before the page is built, since sampleListPage takes its colours from the theme at
        // that moment.
        AppTheme::apply(*qApp, shot.theme);
        auto page = sampleListPage(model, cardLayout());
        // Cards need more height than table rows, so the narrow shots are taller.
        showActive(*page, shot.width, shot.width < ListPageFrame::narrowWidth ? 1100 : 760);
        QApplication::processEvents();
        EXPECT_EQ(page->isNarrow(), shot.width < ListPageFrame::narrowWidth);
        // Checks that the picture could be written, not how it looks. The file name is printed on
        // failure to tell the four shots apart.
        EXPECT_TRUE(page->grab().save(folder + QLatin1Char('/') + QString::fromUtf8(shot.file))) << shot.file;
    }
}

TEST_F(ListViewsTest, ModelTesterPassesOnTheViewsReloads) {
    // Attached before the views, so it watches the model's signals through each change below. In
    // fatal mode a broken model contract ends the whole run instead of failing one expectation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto view = table();
    CardListView cards(cardLayout());
    cards.setModel(&model);
    view->setCurrentId(QStringLiteral("p-3"));
    model.setRows(catalogue(5));
    // p-3 starts at row 3, is pushed to 4 by this insertion and comes back to 3 when row 0 is
    // removed, so its id has to hold through a reload, an insertion and a removal.
    model.insertRowAt(1, {QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("S"), 0, 1});
    model.removeRowAt(0);
    EXPECT_EQ(view->currentId(), QStringLiteral("p-3"));
}

TEST(CellDelegateElideTest, TextThatFitsIsNeverCutEvenWithLetterSpacing) {
    QFont font = QApplication::font();
    // Adds 0.4 of a pixel to each letter, 2.8 over the seven of "PARTIAL", so the true width
    // needn't be a whole number while the measured advance is.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    const QFontMetrics metrics(font);
    const QString text = QStringLiteral("PARTIAL");
    const int width = metrics.horizontalAdvance(text);
    EXPECT_EQ(CellDelegate::elide(metrics, text, width), text);
    EXPECT_TRUE(CellDelegate::elide(metrics, text, width / 2).endsWith(QChar(0x2026)));
}

TEST_F(ListViewsTest, ACardLeavesOutTheLinesWhoseCellIsEmpty) {
    QList<Stocked> rows = catalogue(2);
    // An empty cell, as opposed to a missing column: the layout still lists the SKU for this row.
    rows[1].sku.clear();
    model.setRows(rows);
    CardLayout layout;
    layout.title = name;
    layout.lines = {sku, stock};
    CardListView cards(layout);
    cards.setModel(&model);
    CardDelegate* delegate = cards.cardDelegate();
    const QModelIndex full = model.index(0, 0);
    const QModelIndex missing = model.index(1, 0);
    EXPECT_EQ(delegate->shownLines(full), QList<int>({sku, stock}));
    EXPECT_EQ(delegate->shownLines(missing), QList<int>({stock}));
    const QStyleOptionViewItem option;
    // The rows differ in nothing else that adds height, so leaving one line out must save exactly
    // one line and leave no blank gap.
    EXPECT_EQ(delegate->sizeHint(option, full).height() - delegate->sizeHint(option, missing).height(),
              CardDelegate::lineHeight);
}

// A card's title or subtitle cut for want of room reads whole in its tooltip, as written (never as
// markup); one that fits shows no tip of its own.
TEST_F(ListViewsTest, ACutCardTitleOrSubtitleReadsWholeInItsTooltip) {
    QList<Stocked> rows = catalogue(4);
    rows[2].sku = QStringLiteral("SKU-2002 <i>from the Rohtak warehouse</i> of the wholesale provision "
                                 "suppliers, aisle twelve, top shelf");
    model.setRows(rows);
    CardListView cards(cardLayout());
    cards.setModel(&model);
    showActive(cards, 420, 600);
    // Returns the tip shown at a point of a card, or an empty string if there is none. `top`
    // counts from inside the card's padding and picks the title or the subtitle; the result is a
    // std::string so that a failed comparison prints readably.
    const auto tipAt = [&](int row, int top) {
        const QRect rect = cards.visualRect(model.index(row, 0));
        const QPoint at(rect.left() + CardDelegate::padding + 30, rect.top() + CardDelegate::padding + top);
        QHelpEvent help(QEvent::ToolTip, at, cards.viewport()->mapToGlobal(at));
        // The help event is sent straight to the viewport, which avoids waiting for the hover
        // delay.
        QApplication::sendEvent(cards.viewport(), &help);
        const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        // A tip may linger for a moment after hideText, so this waits until it is gone; otherwise
        // the next call could read the old text.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        return tip.toStdString();
    };
    const struct {
        int row;
        int top; // the title's row, then the subtitle's
        QString whole;
    } cases[] = {
        {3, 11, QStringLiteral("<qt>") + rows[3].name + QStringLiteral("</qt>")},
        {2, 33, QStringLiteral("<qt>") + rows[2].sku.toHtmlEscaped() + QStringLiteral("</qt>")},
        {0, 11, QString()},
        {0, 33, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tipAt(c.row, c.top), c.whole.toStdString()) << "row " << c.row << " at " << c.top;
}
