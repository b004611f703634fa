/*
 * Drives a stock transfer between two shops from end to end by clicking and typing in the real
 * screens, then compares what the cards, dialogs and databases show with worked figures. The
 * fixture starts a cloud once for the suite, registers a receiver and a donor for each test, and
 * keeps one page that is rebuilt whenever the acting shop changes. The order of calls matters: a
 * shop is activated before its page is built, a push must end before the other shop pulls, and a
 * pull is followed by a refresh click so the page reads the new rows. The last part saves
 * screenshots in both themes and at two widths.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/services/session_service.h"
#include "core/theme/app_theme.h"
#include "core/widgets/amount_rows.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/button_text.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/number_field.h"
#include "core/widgets/picker_field.h"
#include "core/widgets/search_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/tab_bar_with_counts.h"
#include "features/partnership/presentation/dialogs/accept_transfer_dialog.h"
#include "features/partnership/presentation/dialogs/partner_stock_detail_dialog.h"
#include "features/partnership/presentation/dialogs/reject_transfer_dialog.h"
#include "features/partnership/presentation/models/partner_transfer_model.h"
#include "features/partnership/presentation/pages/partnerships_page.h"
#include "features/partnership/presentation/providers/partner_provider.h"
#include "features/partnership/presentation/widgets/transfer_stock_sheet.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/sync/services/sync_service.h"
#include "support/catalogue_fixture.h"
#include "support/database_reads.h"
#include "support/devcloud_runner.h"
#include "support/platform_fixture.h"
#include "support/sync_device.h"

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Two shops, each with its own file, against one devcloud on loopback, answering each other's
// transfers through their partnerships screens; a transfer reaches the other shop only by push and pull.
class PartnershipCloudScreensTest : public PlatformFixture {
protected:
    // The cloud has to be running before a fixture object exists, because the donor and receiver
    // members ask it for its base URL while they are being constructed. GoogleTest runs this step
    // before constructing the suite's first fixture.
    static void SetUpTestSuite() {
        devcloud = std::make_unique<DevcloudRunner>();
        ASSERT_TRUE(devcloud->start()) << devcloud->errorString().toStdString();
    }
    static void TearDownTestSuite() { devcloud.reset(); }

    void SetUp() override {
        PlatformFixture::SetUp();
        // The cloud outlives a single test, so the counter gives each registration its own email,
        // name and phone. The number is padded to four digits: run 1 gives 9800012222 for the
        // receiver and 9800011111 for the donor.
        const int n = ++runs;
        receiverName = QStringLiteral("Bala Traders %1").arg(n);
        ASSERT_TRUE(receiver
                        .registerStore(QStringLiteral("bala%1@screens.example").arg(n), receiverName,
                                       QStringLiteral("98%1").arg(n, 4, 10, QLatin1Char('0')) + "2222")
                        .success);
        // The donor registers last because the next steps, reading the rice batch and pushing it
        // to the cloud, name no device and are meant for the donor's shop.
        ASSERT_TRUE(donor
                        .registerStore(QStringLiteral("asha%1@screens.example").arg(n),
                                       QStringLiteral("Asha Kirana %1").arg(n),
                                       QStringLiteral("98%1").arg(n, 4, 10, QLatin1Char('0')) + "1111")
                        .success);
        batchId = *CatalogueFixture::product("RICE").batches.first().id;
        ASSERT_TRUE(QCoro::waitFor(SyncService::instance().pushToCloud()).success);
        AppTheme::apply(*qApp, ThemeMode::light);
        registry = std::make_unique<StateHolderRegistry>();
        registry->add<SettingsProvider>();
        registry->add<ProductProvider>();
        registry->add<PartnerProvider>();
    }
    void TearDown() override {
        // The page goes before the registry that holds the providers its screens work with. The
        // light theme is put back because the screenshot loop ends in dark.
        page.reset();
        registry.reset();
        AppTheme::apply(*qApp, ThemeMode::light);
        SessionService::instance().clearActiveSession();
        PlatformFixture::TearDown();
    }

    // Also takes the answers of the reads handed to the database worker, and what they queued.
    static void settle() {
        // A round can start work that the next one has to collect, such as a read begun by a click
        // handler. The short qWait also delivers deferred deletes, which processEvents alone
        // leaves pending; the tests rely on findChild returning null once a dialog has closed.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            waitForDatabaseReads();
            QTest::qWait(1);
        }
    }
    // The push an action started has ended.
    static void pushed() {
        // Returns at once when no push is running, and gives up after ten seconds. It shows that
        // the push ended, not that it succeeded; the other shop's later pull and badge check cover
        // that.
        ASSERT_TRUE(QTest::qWaitFor([] { return !SyncService::instance().isPushing(); }, 10000));
    }
    static void pull() { ASSERT_TRUE(QCoro::waitFor(SyncService::instance().pullFromCloud()).success); }
    // Reads whichever database is open at the moment, so the donor must be the active device when
    // this is called. The batch id was taken from the donor's catalogue during set-up.
    double donorStock() const {
        return AppDatabase::instance()
            .database()
            ->queryValue("SELECT current_stock FROM product_batches WHERE id = ?", {batchId})
            .toDouble(-1);
    }
    // The shop of `device` on its partnerships screen, reloaded by its refresh button.
    void openScreen(SyncDevice& device, int width = 1100) {
        // Activation comes before the page is built so that its first reads already go to this
        // shop's file. The registry is kept, so the same provider objects serve both shops in
        // turn.
        device.activate();
        page = std::make_unique<PartnershipsPage>();
        page->resize(width, 900);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        settle();
        QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
        settle();
    }
    void showTab(int tab) {
        TabBarWithCounts* tabs = page->tabBar();
        // A tab is not a widget of its own, so the click goes to the bar at the centre of that
        // tab's rectangle. Tab 0 holds incoming transfers and tab 1 outgoing ones.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        settle();
    }
    TransferStockSheet* openSheet() {
        QTest::mouseClick(page->transferButton(), Qt::LeftButton);
        settle();
        auto* sheet = page->findChild<TransferStockSheet*>();
        // ASSERT macros need a function returning void, so this records a failure with EXPECT and
        // still hands back the null pointer. Callers check it before use.
        EXPECT_NE(sheet, nullptr);
        return sheet;
    }
    // The donor finds the receiver by name and sends `quantity` of its rice with a note.
    void sendThroughSheet(const QString& quantity) {
        TransferStockSheet* sheet = openSheet();
        ASSERT_NE(sheet, nullptr);
        sheet->searchField()->setFocus();
        QTest::keyClicks(sheet->searchField(), receiverName);
        // The search answers asynchronously, so the wait polls for up to ten seconds. Insisting on
        // exactly one result means the click on item 0 below can't pick another shop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->results()->count() == 1; }, 10000));
        QListWidget* results = sheet->results();
        // Item rectangles are in viewport coordinates, so the click is sent to the viewport and
        // not to the list itself.
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                          results->visualItemRect(results->item(0)).center());
        settle();
        ASSERT_TRUE(sheet->partner().has_value());
        EXPECT_EQ(sheet->partner()->name, receiverName);
        sheet->productField()->setFocus();
        QTest::keyClicks(sheet->productField(), "rice");
        ASSERT_TRUE(sheet->productField()->popup()->isVisible());
        // The key goes to the popup, which holds the suggestions for the typed text, so Return
        // picks the rice there instead of reaching the field.
        QTest::keyClick(sheet->productField()->popup(), Qt::Key_Return);
        sheet->quantityField()->setFocus();
        QTest::keyClicks(sheet->quantityField(), quantity);
        sheet->notesField()->editor()->setFocus();
        QTest::keyClicks(sheet->notesField()->editor(), "weekly");
        QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
        settle();
        ASSERT_EQ(page->findChild<TransferStockSheet*>(), nullptr) << "the sheet stayed open";
        // The receiver can pull the transfer only after it has reached the cloud, so the helper
        // does not return while the push is running.
        pushed();
    }
    // Clicks an action on the first card of a tab. The buttons come from the card delegate and are
    // not child widgets, so findChild can't reach them; the delegate is asked for the actions and
    // their rectangles, two lists matched by index. A key the card doesn't offer is reported as a
    // failure.
    void clickCardAction(int tab, const QString& key) {
        CardListView* cards = page->cards(tab);
        const QModelIndex first = cards->model()->index(0, 0);
        const QList<RowAction> actions = cards->cardDelegate()->actionsOf(first);
        const QList<QRect> rects = cards->cardDelegate()->actionRects(cards->visualRect(first), first);
        for (int i = 0; i < actions.size(); ++i)
            if (actions.at(i).key == key) {
                QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, rects.at(i).center());
                settle();
                return;
            }
        ADD_FAILURE() << "no action " << key.toStdString();
    }
    PartnerStockDetailDialog* openFirstDetail() {
        // The outgoing tab must be in front before the click, which lands 40 pixels right and 30
        // down from the first card's corner, in the card's body.
        showTab(1);
        CardListView* cards = page->cards(1);
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {},
                          cards->visualRect(cards->model()->index(0, 0)).topLeft() + QPoint(40, 30));
        settle();
        auto* dialog = page->findChild<PartnerStockDetailDialog*>();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    static void shoot(QWidget* widget, const QString& name) {
        const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
        ASSERT_TRUE(QDir().mkpath(folder));
        // Checks that the image could be saved, not how it looks. A later shot with the same name
        // replaces the earlier file, hence the theme and width in the names used by the loop.
        EXPECT_TRUE(widget->grab().save(folder + "/" + name + ".png")) << name.toStdString();
    }
    static QStringList texts(QWidget* widget) {
        QStringList all;
        // Visibility is judged relative to the given widget, so a label hidden inside the dialog
        // is left out and can't satisfy a check on what the user reads.
        for (const QLabel* label : widget->findChildren<QLabel*>())
            if (label->isVisibleTo(widget))
                all.append(label->text());
        return all;
    }

    static inline std::unique_ptr<DevcloudRunner> devcloud;
    static inline int runs = 0;
    QString receiverName;
    QString batchId;
    SyncDevice donor{devcloud->baseUrl()};
    SyncDevice receiver{devcloud->baseUrl()};
    std::unique_ptr<StateHolderRegistry> registry;
    std::unique_ptr<PartnershipsPage> page;
};
} // namespace

// The donor's batch starts at 10 pieces. Sending 5 leaves 5, and the receiver accepts them;
// sending 2 more leaves 3, and the rejection brings the stock back to 5.
TEST_F(PartnershipCloudScreensTest, OneTransferIsAcceptedAndOneRejectedWhoseStockComesBackOnce) {
    openScreen(donor);
    sendThroughSheet("5");
    EXPECT_DOUBLE_EQ(donorStock(), 5);
    EXPECT_EQ(page->tabBar()->tabText(1), "Outgoing Stock (Tracking) (1)");

    openScreen(receiver);
    // The receiver's own file knows nothing of the transfer until it pulls, so the badge must
    // still be empty here.
    EXPECT_TRUE(page->tabBar()->badge("incoming").isEmpty());
    pull();
    QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->tabBar()->badge("incoming"), "1");
    QAbstractItemModel* incoming = page->cards(0)->model();
    ASSERT_EQ(incoming->rowCount(), 1);
    EXPECT_EQ(incoming->index(0, PartnerTransferModel::status).data().toString(), "Pending");
    EXPECT_EQ(incoming->index(0, PartnerTransferModel::quantity).data().toString(), "5.0 Piece");

    clickCardAction(0, "accept");
    auto* accept = page->findChild<AcceptTransferDialog*>();
    ASSERT_NE(accept, nullptr);
    EXPECT_EQ(accept->figures()->amountText("quantity"), "5.0 Piece");
    EXPECT_EQ(accept->figures()->amountText("cost"), "₹80.00");
    EXPECT_EQ(accept->figures()->amountText("selling"), "₹100.00");
    // Qt takes a single ampersand in button text as a shortcut marker, so the comparison uses the
    // text as shown, not the raw string.
    EXPECT_EQ(ButtonText::shown(accept->saveButton()->text()), "Confirm & Accept")
        << "one ampersand on screen";
    // The donor's rice as its own form wrote it: the tax every sale of the new stock carries.
    EXPECT_EQ(accept->figures()->amountText("gst"), "18.0%");
    EXPECT_EQ(accept->figures()->amountText("cess"), "0.0%");
    EXPECT_EQ(accept->figures()->amountText("tax_category"), "TAXABLE");
    EXPECT_FALSE(accept->reactivationNotice()->isVisible());
    shoot(accept, "accept_transfer_dialog_light");
    QTest::mouseClick(accept->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->findChild<AcceptTransferDialog*>(), nullptr);
    ASSERT_NE(SnackBar::current(page.get()), nullptr);
    EXPECT_EQ(SnackBar::current(page.get())->message(),
              "Stock transfer accepted! Now available in your POS.");
    // The badge counts transfers still waiting for an answer, not rows: it empties here although
    // the accepted transfer stays in the list.
    EXPECT_TRUE(page->tabBar()->badge("incoming").isEmpty());
    EXPECT_EQ(incoming->index(0, PartnerTransferModel::status).data().toString(), "Accepted");
    // The receiver's own catalogue now sells the rice.
    const Product* received = nullptr;
    for (const Product& product : registry->get<ProductProvider>().products())
        if (product.sku == "RICE")
            received = &product;
    ASSERT_NE(received, nullptr);
    ASSERT_EQ(received->batches.size(), 1);
    EXPECT_DOUBLE_EQ(received->batches.first().currentStock, 5);
    pushed();

    // Moving the clock gives the second transfer a later time than the first. The steps below act
    // on row 0 and expect the newer transfer there.
    clock.advanceSeconds(90);
    openScreen(donor);
    sendThroughSheet("2");
    EXPECT_DOUBLE_EQ(donorStock(), 3);

    // The displayed moments go down to the minute, so an hour between sending and answering makes
    // the two times read differently.
    clock.advanceSeconds(3600);
    openScreen(receiver);
    pull();
    QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->tabBar()->badge("incoming"), "1");
    clickCardAction(0, "reject");
    auto* reject = page->findChild<RejectTransferDialog*>();
    ASSERT_NE(reject, nullptr);
    reject->reasonField()->editor()->setFocus();
    // The spaces around the reason are deliberate: the outcome text checked below expects them
    // trimmed.
    QTest::keyClicks(reject->reasonField()->editor(), "  Damaged packing ");
    shoot(reject, "reject_transfer_dialog_light");
    QTest::mouseClick(reject->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->findChild<RejectTransferDialog*>(), nullptr);
    EXPECT_EQ(SnackBar::current(page.get())->message(),
              "Transfer rejected. Provider stock has been restored.");
    EXPECT_EQ(incoming->index(0, PartnerTransferModel::outcome).data().toString(),
              "Rejection Reason: Damaged packing");
    pushed();

    openScreen(donor);
    pull();
    EXPECT_DOUBLE_EQ(donorStock(), 5);
    // Pulling the same rejection again must not restore the stock twice: 3 + 2 gives 5, and a
    // second restoration would give 7.
    pull();
    EXPECT_DOUBLE_EQ(donorStock(), 5);
    QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
    settle();
    PartnerStockDetailDialog* detail = openFirstDetail();
    ASSERT_NE(detail, nullptr);
    // The model hands over the whole record behind the row, so the dialog's labels can be compared
    // with the stored times and names.
    const PartnerTransfer rejected =
        page->cards(1)->model()->index(0, 0).data(TableModelBase::RowRole).value<PartnerTransfer>();
    ASSERT_TRUE(rejected.isRejected());
    ASSERT_TRUE(rejected.created_at && rejected.responded_at);
    EXPECT_EQ(detail->sentLabel()->text(), "Sent Date: " + PartnerTransferModel::moment(rejected.created_at));
    EXPECT_TRUE(detail->respondedLabel()->isVisible());
    EXPECT_NE(detail->sentLabel()->text(), detail->respondedLabel()->text());
    EXPECT_EQ(detail->respondedLabel()->text(),
              "Responded: " + PartnerTransferModel::moment(rejected.responded_at));
    // The checks above build their expected text with the same formatter as the screen, so this
    // pattern pins the form itself: two-digit day, three-letter month, an hour without forced
    // padding, and AM or PM.
    EXPECT_TRUE(detail->respondedLabel()->text().contains(
        QRegularExpression("^Responded: \\d\\d [A-Z][a-z]{2} \\d{4}, \\d{1,2}:\\d\\d [AP]M$")));
    const QStringList shown = texts(detail);
    EXPECT_TRUE(shown.contains(receiverName));
    EXPECT_TRUE(shown.contains(rejected.donor_business_name));
    EXPECT_TRUE(shown.contains("Business ID: #" + receiver.businessId().value_or("?")));
    // The total is at cost: 2 pieces at ₹80.00 make ₹160.00, whereas the selling price of ₹100.00
    // would give ₹200.00.
    EXPECT_EQ(detail->money()->amountText("total"), "₹160.00");
    EXPECT_TRUE(shown.contains("The partner store declined this transfer. The full quantity (2.0 Piece) was "
                               "automatically restored to your source batch.\nReason: Damaged packing"));
    QTest::mouseClick(detail->closeIcon(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->findChild<PartnerStockDetailDialog*>(), nullptr);

    // The donor's screen, its sheet and the record, light and dark, wide and narrow.
    for (const bool dark : {false, true}) {
        AppTheme::apply(*qApp, dark ? ThemeMode::dark : ThemeMode::light);
        for (const int width : {1100, 420}) {
            const QString suffix = QString(dark ? "dark" : "light") + (width < 600 ? "_narrow" : "");
            openScreen(donor, width);
            showTab(1);
            shoot(page.get(), "partnerships_page_" + suffix);
            // A missing dialog has already been recorded as a failure by the helper, so the loop
            // goes on to the remaining pictures. Closing the record and settling clears the way
            // for the next clicks on the page.
            if (PartnerStockDetailDialog* record = openFirstDetail()) {
                shoot(record, "partner_stock_detail_" + suffix);
                record->reject();
                settle();
            }
            if (TransferStockSheet* sheet = openSheet()) {
                shoot(sheet, "transfer_stock_sheet_" + suffix);
                sheet->reject();
                settle();
            }
        }
    }
}
