#include "core/database/app_database.h"
#include "core/database/row_map.h"
#include "core/database/sql_connection.h"
#include "core/models/user_session.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/services/api_client.h"
#include "core/services/session_service.h"
#include "core/theme/app_theme.h"
#include "core/widgets/amount_rows.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/button_keys.h"
#include "core/widgets/button_text.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/chip.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/list_page_frame.h"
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
#include "features/product/data/product_repository.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/sync/services/sync_service.h"
#include "support/catalogue_fixture.h"
#include "support/cut_labels.h"
#include "support/database_reads.h"
#include "support/focus_ring.h"
#include "support/note_enter_keys.h"
#include "support/platform_fixture.h"
#include "support/trickle_http_server.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>

#include <memory>

namespace {
void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QTest::qWait(1);
    }
    waitForDatabaseReads();
}

PartnerTransfer transfer(const QString& status) {
    PartnerTransfer t;
    t.id = QStringLiteral("01JTRANSFER0000000001");
    t.status = status;
    t.donor_business_name = QStringLiteral("Asha Kirana");
    t.donor_business_phone = QStringLiteral("9811111111");
    t.receiver_business_name = QString();
    t.receiver_business_phone = QStringLiteral("   ");
    t.product_name = QStringLiteral("<b>Rice</b>");
    t.product_sku = QStringLiteral("RICE");
    t.batch_number = QStringLiteral("B-1");
    t.quantity = 2.5;
    t.transfer_cost_price = 40;
    t.suggested_selling_price = 0;
    return t;
}

// Types RICE into the sheet's product field, takes it from the popup with Enter and makes the sheet
// active again: the offscreen platform leaves the window inactive after a popup.
void pickRice(TransferStockSheet* sheet) {
    QTest::keyClicks(sheet->productField(), "RICE");
    ASSERT_TRUE(sheet->productField()->popup()->isVisible());
    QTest::keyClick(sheet->productField()->popup(), Qt::Key_Return);
    settle();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    settle();
}

QString cell(const PartnerTransferModel& model, int column, int role = Qt::DisplayRole) {
    return model.index(0, column).data(role).toString();
}
} // namespace

TEST(PartnerTransferModelTest, StatusesShowAsTheyAreStoredUnlessTheyAreOneOfTheThree) {
    struct Case {
        const char* status;
        const char* label;
        CellTone tone;
        bool answerable;
        const char* incomingOutcome;
        const char* outgoingOutcome;
    };
    const Case cases[] = {
        {"pending", "Pending", CellTone::warning, true, "",
         "Awaiting partner acceptance in their inventory."},
        {"PENDING", "Pending", CellTone::warning, true, "",
         "Awaiting partner acceptance in their inventory."},
        {"Accepted", "Accepted", CellTone::success, false,
         "Batch created in your catalog with Provider Tag. Available in POS.",
         "Stock accepted and active with partner store."},
        {"rejected", "Rejected", CellTone::error, false, "",
         "Declined by partner store. 2.5 units restored to your inventory."},
        {"cancelled", "cancelled", CellTone::muted, false, "", ""},
    };
    PartnerTransferModel incoming(PartnerTransferModel::Side::incoming);
    PartnerTransferModel outgoing(PartnerTransferModel::Side::outgoing);
    QAbstractItemModelTester incomingTester(&incoming, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester outgoingTester(&outgoing, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        incoming.setRows({transfer(c.status)});
        outgoing.setRows({transfer(c.status)});
        EXPECT_EQ(cell(incoming, PartnerTransferModel::status), c.label);
        EXPECT_EQ(
            incoming.index(0, PartnerTransferModel::status).data(TableModelBase::StateRole).value<CellTone>(),
            c.tone);
        EXPECT_EQ(incoming.index(0, 0).data(PartnerTransferModel::AnswerableRole).toBool(), c.answerable);
        // A sent transfer is never answered by its sender.
        EXPECT_FALSE(outgoing.index(0, 0).data(PartnerTransferModel::AnswerableRole).toBool());
        EXPECT_EQ(cell(incoming, PartnerTransferModel::outcome), c.incomingOutcome);
        EXPECT_EQ(cell(outgoing, PartnerTransferModel::outcome), c.outgoingOutcome);
    }
}

TEST(PartnerTransferModelTest, CardsShowMoneyPartiesDatesAndTheReferenceOfTheirSide) {
    PartnerTransferModel incoming(PartnerTransferModel::Side::incoming);
    PartnerTransferModel outgoing(PartnerTransferModel::Side::outgoing);
    PartnerTransfer t = transfer("rejected");
    t.rejection_reason = QStringLiteral("Damaged packing");
    t.notes = QStringLiteral("weekly");
    t.id = QStringLiteral("01ABC");
    incoming.setRows({t});
    outgoing.setRows({t});
    outgoing.setCurrencySymbol(QStringLiteral("$"));

    EXPECT_EQ(cell(outgoing, PartnerTransferModel::quantity), "2.5 Units");
    EXPECT_EQ(cell(outgoing, PartnerTransferModel::cost), "$100.00");
    EXPECT_EQ(cell(outgoing, PartnerTransferModel::unitCost), "@ $40.00 / unit");
    EXPECT_EQ(cell(incoming, PartnerTransferModel::cost), "₹40.00");
    EXPECT_EQ(cell(incoming, PartnerTransferModel::unitCost), "₹0.00");
    EXPECT_EQ(cell(outgoing, PartnerTransferModel::reference), "Ref: #01ABC");
    EXPECT_EQ(cell(incoming, PartnerTransferModel::reference), "");
    EXPECT_EQ(cell(incoming, PartnerTransferModel::note), "weekly");
    EXPECT_EQ(cell(outgoing, PartnerTransferModel::note), "");
    EXPECT_EQ(cell(incoming, PartnerTransferModel::outcome), "Rejection Reason: Damaged packing");
    EXPECT_EQ(cell(outgoing, PartnerTransferModel::outcome),
              "Declined by partner store. 2.5 units restored to your inventory.\nReason: Damaged packing");
    EXPECT_EQ(cell(incoming, PartnerTransferModel::from), "Asha Kirana • 9811111111");
    EXPECT_EQ(cell(incoming, PartnerTransferModel::to), "Partner Store • No phone");
    EXPECT_EQ(cell(incoming, PartnerTransferModel::sent), "Transfer");

    t.id = QStringLiteral("01JTRANSFER0000000001");
    t.created_at = QDateTime(QDate(2025, 3, 5), QTime(9, 30)).toMSecsSinceEpoch();
    t.unit = QStringLiteral("Box");
    t.expiry_date = QStringLiteral("2026-01-31");
    outgoing.setRows({t});
    EXPECT_EQ(cell(outgoing, PartnerTransferModel::sent), "05 Mar 2025");
    EXPECT_EQ(cell(outgoing, PartnerTransferModel::reference), "Ref: #01JTRANSFER0");
    EXPECT_EQ(cell(outgoing, PartnerTransferModel::quantity), "2.5 Box");
    EXPECT_EQ(cell(outgoing, PartnerTransferModel::batch), "SKU: RICE • Batch: B-1 • Expiry: 2026-01-31");

    EXPECT_EQ(PartnerTransferModel::moment(QDateTime(QDate(2026, 3, 5), QTime(15, 5)).toMSecsSinceEpoch()),
              "05 Mar 2026, 3:05 PM");
    EXPECT_EQ(PartnerTransferModel::moment(QDateTime(QDate(2026, 3, 5), QTime(0, 7)).toMSecsSinceEpoch()),
              "05 Mar 2026, 12:07 AM");
    EXPECT_EQ(PartnerTransferModel::moment(std::nullopt), "—");
    EXPECT_EQ(PartnerTransferModel::moment(0), "—");
}

TEST(PartnerTransferRowTest, TheAnswerTimeIsReadAsTheMomentItWasWritten) {
    const qint64 ms = QDateTime(QDate(2026, 3, 5), QTime(15, 5), Qt::UTC).toMSecsSinceEpoch();
    struct Case {
        const char* name;
        SqlValue stored;
        std::optional<qint64> read;
    };
    const Case cases[] = {
        {"milliseconds", SqlValue(ms), ms},
        {"digit text", SqlValue(QString::number(ms)), ms},
        {"ISO text", SqlValue(QStringLiteral("2026-03-05T15:05:00Z")), ms},
        {"real", SqlValue(double(ms)), ms},
        {"unreadable text", SqlValue(QStringLiteral("soon")), std::nullopt},
        {"null", SqlValue(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowMap row;
        row.set(QStringLiteral("id"), QStringLiteral("t-1"));
        row.set(QStringLiteral("responded_at"), c.stored);
        EXPECT_EQ(PartnerTransfer::fromMap(row).responded_at, c.read);
    }
}

namespace {
// Business 7 signed in against a cloud that answers only when the test says so. What partners sent it
// is written as a pull would bring it.
class PartnershipScreensTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        preferences.setString(ApiClient::baseUrlKey, cloud.baseUrl());
        const QJsonObject user{{"id", 1}, {"business_id", 7}, {"business", QJsonObject{{"name", "Shop 7"}}}};
        SessionService::instance().saveActiveSession(UserSession::fromLoginPayload("token-1", user));
        ApiClient::instance().saveToken("token-1");
        AppDatabase::instance().switchBusiness(QStringLiteral("7"));
        rice = CatalogueFixture::product("RICE");
        registry = std::make_unique<StateHolderRegistry>();
        registry->add<SettingsProvider>();
        registry->add<ProductProvider>();
        registry->add<PartnerProvider>();
    }
    void TearDown() override {
        page.reset();
        registry.reset();
        // The pushes that the actions started end in this test's cloud, not in the next one's.
        const auto pushing = [] { return SyncService::instance().isPushing(); };
        while (pushing() && cloud.waitForRequest()) {
            cloud.answer(503, "{}");
            // A push still running after the wait sends its next request, which the loop answers.
            static_cast<void>(QTest::qWaitFor([&] { return !pushing(); }, 2000));
        }
        SessionService::instance().clearActiveSession();
        PlatformFixture::TearDown();
    }
    PartnerProvider& partners() { return registry->get<PartnerProvider>(); }
    // A transfer of Bala Traders (business 42) to this shop, as pulled.
    static void received(const QString& id, const QString& status, qint64 createdAt) {
        AppDatabase::instance().database()->execute(
            "INSERT INTO partner_transfers (id, donor_business_id, receiver_business_id, "
            "donor_business_name, "
            "product_name, product_sku, batch_number, quantity, transfer_cost_price, "
            "suggested_selling_price, "
            "status, notes, created_at, updated_at) VALUES (?, 42, 7, 'Bala Traders', 'Product DAL', 'DAL', "
            "'B-DAL', 3, 60, 75, ?, 'weekly', ?, ?)",
            {id, status, createdAt, createdAt});
    }

    void showPage() {
        page = std::make_unique<PartnershipsPage>();
        page->resize(1100, 900);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        settle();
    }
    // Runs `check` on the page shown anew at each screen size shops use, in both themes, with the name
    // of its screenshot: `shot` followed by the size and the theme.
    void eachLook(const QString& shot, const std::function<void(const QString& name)>& check) {
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(*qApp, mode);
            for (const QSize& size : {QSize(1366, 768), QSize(800, 600)}) {
                const QString name = QStringLiteral("%1_%2x%3_%4")
                                         .arg(shot)
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(mode == ThemeMode::dark ? "dark" : "light");
                SCOPED_TRACE(name.toStdString());
                showPage();
                page->resize(size);
                settle();
                check(name);
                page.reset();
            }
        }
    }
    // Clicks the action of the first card on `tab` that is named `key`.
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

    TrickleHttpServer cloud;
    Product rice;
    std::unique_ptr<StateHolderRegistry> registry;
    std::unique_ptr<PartnershipsPage> page;
};
} // namespace

TEST_F(PartnershipScreensTest, ARefusedRejectionKeepsTheDialogOpenWithTheTypedReasonAndTheError) {
    received("t-1", "pending", clock.nowMs());
    ASSERT_TRUE(partners().sendTransfer(42, "Bala Traders", std::nullopt, *rice.batches.first().id, 2,
                                        std::nullopt, std::nullopt, "weekly"))
        << partners().error().value_or("").toStdString();
    showPage();
    EXPECT_EQ(page->tabBar()->badge("incoming"), "1");
    EXPECT_EQ(page->tabBar()->tabText(1), "Outgoing Stock (Tracking) (1)");
    CardListView* incoming = page->cards(0);
    const QModelIndex card = incoming->model()->index(0, 0);
    ASSERT_EQ(incoming->cardDelegate()->actionsOf(card).size(), 2);
    // The note is shown from the sender; no empty lines are drawn for what the transfer lacks.
    EXPECT_TRUE(incoming->cardDelegate()->shownLines(card).contains(PartnerTransferModel::note));
    EXPECT_FALSE(incoming->cardDelegate()->shownLines(card).contains(PartnerTransferModel::outcome));

    clickCardAction(0, "reject");
    auto* dialog = page->findChild<RejectTransferDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->reasonField()->editor()->setFocus();
    QTest::keyClicks(dialog->reasonField()->editor(), "Wrong grade");
    // Answered on another device of this shop meanwhile.
    const QString id = partners().incomingTransfers().first().id;
    ASSERT_TRUE(partners().acceptTransfer(id, 80, 100));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->refusal(), "Transfer is already accepted.");
    EXPECT_EQ(dialog->reasonField()->text(), "Wrong grade");
    EXPECT_TRUE(page->errorStrip()->isVisible());
    EXPECT_EQ(page->errorStrip()->textLabel()->text(), "Transfer is already accepted.");
    EXPECT_EQ(page->errorStrip()->textLabel()->textFormat(), Qt::PlainText);
    // The answered transfer offers no answer any more.
    partners().loadAll();
    settle();
    EXPECT_TRUE(page->cards(0)->cardDelegate()->actionsOf(page->cards(0)->model()->index(0, 0)).isEmpty());
    EXPECT_TRUE(page->tabBar()->badge("incoming").isEmpty());
}

// Before the stock is taken in, the cashier sees the tax every later sale of it carries and that its SKU
// brings back a product the shop had deactivated; a value this shop could not write itself is refused
// in the dialog and nothing is written.
TEST_F(PartnershipScreensTest, TheAcceptDialogShowsTheTaxItBringsAndTheProductItReactivates) {
    const QString dal = *CatalogueFixture::product("DAL").id;
    ProductRepository().deactivateProduct(dal);
    received("t-1", "pending", clock.nowMs());
    received("t-2", "pending", clock.nowMs() + 1);
    received("t-3", "pending", clock.nowMs() - 1);
    auto db = AppDatabase::instance().database();
    db->execute("UPDATE partner_transfers SET gst_rate = 0, cess_rate = 1.5, tax_category = 'EXEMPT', "
                "mrp = 90 WHERE id = 't-1'");
    db->execute("UPDATE partner_transfers SET gst_rate = 7, product_sku = 'RICE' WHERE id = 't-2'");
    db->execute(
        "UPDATE partner_transfers SET gst_rate = 0, tax_category = 'NIL_RATED', product_sku = 'NEW-1' "
        "WHERE id = 't-3'");
    showPage();
    const auto openAccept = [&](int row) -> AcceptTransferDialog* {
        CardListView* cards = page->cards(0);
        const QModelIndex card = cards->model()->index(row, 0);
        const QList<QRect> rects = cards->cardDelegate()->actionRects(cards->visualRect(card), card);
        const QList<RowAction> actions = cards->cardDelegate()->actionsOf(card);
        for (int i = 0; i < actions.size(); ++i)
            if (actions.at(i).key == "accept")
                QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, rects.at(i).center());
        settle();
        return page->findChild<AcceptTransferDialog*>();
    };

    // Newest first: t-2, t-1, then t-3.
    AcceptTransferDialog* dialog = openAccept(1);
    ASSERT_NE(dialog, nullptr);
    AmountRows* figures = dialog->figures();
    EXPECT_EQ(figures->amountText("gst"), "0.0%");
    EXPECT_EQ(figures->amountText("cess"), "1.5%");
    // The stock joins our DAL, so it is billed as our DAL is, whatever the partner calls it.
    EXPECT_EQ(figures->amountText("tax_category"), "TAXABLE");
    EXPECT_EQ(figures->labelText("tax_category"), "Tax Category");
    EXPECT_EQ(figures->amountText("mrp"), "₹90.00");
    ASSERT_TRUE(dialog->reactivationNotice()->isVisible());
    EXPECT_EQ(dialog->reactivationNotice()->textLabel()->text(),
              "SKU DAL belongs to Product DAL, a product you deactivated. Accepting makes it active again "
              "and adds this stock to it.");
    EXPECT_EQ(dialog->reactivationNotice()->textLabel()->textFormat(), Qt::PlainText);
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const ThemeMode mode : {ThemeMode::dark, ThemeMode::light}) {
        AppTheme::apply(*qApp, mode);
        settle();
        EXPECT_TRUE(dialog->grab().save(folder + "/accept_transfer_reactivates_" +
                                        (mode == ThemeMode::dark ? "dark" : "light") + ".png"));
    }
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->findChild<AcceptTransferDialog*>(), nullptr);
    const RowMap product = db->query("SELECT * FROM products WHERE id = ?", {dal}).value(0);
    EXPECT_TRUE(product["deleted_at"].isNull());
    const RowMap batch =
        db->query("SELECT b.* FROM product_batches b JOIN partner_transfers t ON t.target_batch_id = b.id "
                  "WHERE t.id = 't-1'")
            .value(0);
    EXPECT_EQ(batch["product_id"].toText(), dal);
    EXPECT_DOUBLE_EQ(batch["gst_rate"].toDouble(-1), 0);
    EXPECT_DOUBLE_EQ(batch["cess_rate"].toDouble(-1), 1.5);

    // A live product holds RICE: no notice; the GST rate of 7 % is no slab of this shop.
    dialog = openAccept(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->reactivationNotice()->isVisible());
    EXPECT_EQ(dialog->figures()->amountText("gst"), "7.0%");
    EXPECT_EQ(dialog->figures()->amountText("tax_category"), "TAXABLE");
    const QString before = CatalogueFixture::contents(
        {"products", "product_batches", "inventory_movements", "partner_transfers", "sync_outbox"});
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->refusal(),
              "The transfer's GST rate must be one of the GST rates of this business: 0.0%, "
              "0.25%, 3.0%, 5.0%, 12.0%, 18.0%, 28.0%.");
    EXPECT_EQ(CatalogueFixture::contents(
                  {"products", "product_batches", "inventory_movements", "partner_transfers", "sync_outbox"}),
              before);
    EXPECT_TRUE(dialog->grab().save(folder + "/accept_transfer_refused_light.png"));

    // No product of ours holds NEW-1: the new product takes the partner's category.
    dialog->close();
    settle();
    dialog = openAccept(2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->figures()->amountText("tax_category"), "NIL_RATED");
    EXPECT_FALSE(dialog->reactivationNotice()->isVisible());
}

// A reason written on two lines (Shift+Enter in the reject dialog) stands on two lines of its card,
// the card one line taller for it, at the screen sizes shops use in both themes; a one-line reason
// keeps one line.
TEST_F(PartnershipScreensTest, ATwoLineRejectionReasonReadsWholeOnItsCard) {
    received(QStringLiteral("t-1"), QStringLiteral("rejected"), 2000);
    received(QStringLiteral("t-2"), QStringLiteral("rejected"), 1000);
    auto db = AppDatabase::instance().database();
    db->execute("UPDATE partner_transfers SET rejection_reason = ? WHERE id = 't-1'",
                {QStringLiteral("Wrong grade, the bags are torn\nSend Grade A next week")});
    db->execute("UPDATE partner_transfers SET rejection_reason = ? WHERE id = 't-2'",
                {QStringLiteral("Wrong grade, the bags are torn")});
    eachLook(QStringLiteral("partnerships_two_line_reason"), [&](const QString& name) {
        CardListView* cards = page->cards(0);
        ASSERT_EQ(cards->model()->rowCount(), 2);
        const QModelIndex twoLines = cards->model()->index(0, 0);
        const QModelIndex oneLine = cards->model()->index(1, 0);
        ASSERT_EQ(twoLines.data(TableModelBase::IdRole).toString(), "t-1");
        EXPECT_EQ(cards->visualRect(twoLines).height() - cards->visualRect(oneLine).height(),
                  CardDelegate::lineHeight);
        EXPECT_TRUE(page->grab().save(QStringLiteral(RETAIL_BINARY_DIR "/screenshots/") + name + ".png"));
    });
}

// A partner's reason typed on two long lines reads whole on both shops' cards, each line wrapped in the
// card's width and the card as tall as they make it: on the receiving card after "Rejection Reason: ",
// on the donor's card under its notice that the stock came back. A reason longer than the card's few
// lines reads whole in the tooltip of its line. At the screen sizes shops use, in both themes.
TEST_F(PartnershipScreensTest, ALongTwoLineReasonReadsWholeOnTheReceiversAndTheDonorsCards) {
    const QString reason = QStringLiteral(
        "The bags came torn at the seams and the rice inside is Grade C, not the Grade A basmati "
        "we ordered for the festival week\n"
        "Please send Grade A in fresh bags by Monday, call the shop before you dispatch them "
        "and put the batch number on the bill");
    const QString longer =
        QStringList(6, QString(reason).replace(QLatin1Char('\n'), QLatin1Char(' '))).join(QLatin1Char(' '));
    received(QStringLiteral("t-1"), QStringLiteral("rejected"), 2000);
    received(QStringLiteral("t-2"), QStringLiteral("rejected"), 1000);
    ASSERT_TRUE(partners().sendTransfer(42, "Bala Traders", std::nullopt, *rice.batches.first().id, 2,
                                        std::nullopt, std::nullopt, "weekly"))
        << partners().error().value_or("").toStdString();
    auto db = AppDatabase::instance().database();
    db->execute("UPDATE partner_transfers SET rejection_reason = ? WHERE id = 't-1'", {reason});
    db->execute("UPDATE partner_transfers SET rejection_reason = ? WHERE id = 't-2'", {longer});
    db->execute("UPDATE partner_transfers SET status = 'rejected', rejection_reason = ? "
                "WHERE donor_business_id = 7",
                {reason});
    const auto flat = [](QString text) { return text.replace(QLatin1Char('\n'), QLatin1Char(' ')); };
    eachLook(QStringLiteral("partnerships_long_reason"), [&](const QString& name) {
        const struct {
            int tab;
            int row;
            QString whole;
        } cards[] = {
            {0, 0, QStringLiteral("Rejection Reason: ") + flat(reason)},
            {1, 0,
             QStringLiteral("Declined by partner store. 2.0 units restored to your inventory. Reason: ") +
                 flat(reason)},
        };
        for (const auto& c : cards) {
            page->tabBar()->setCurrentIndex(c.tab);
            settle();
            CardListView* list = page->cards(c.tab);
            const QModelIndex index = list->model()->index(c.row, 0);
            const QRect rect = list->visualRect(index);
            const QStringList lines =
                list->cardDelegate()->valueLines(rect, index, PartnerTransferModel::outcome);
            EXPECT_EQ(lines.join(QLatin1Char(' ')).toStdString(), c.whole.toStdString());
            EXPECT_GE(lines.size(), page->width() < 1000 ? 3 : 2);
            EXPECT_LE(list->cardDelegate()->bodyRect(rect, index).bottom(), rect.bottom());
            EXPECT_TRUE(page->grab().save(QStringLiteral(RETAIL_BINARY_DIR "/screenshots/") + name +
                                          QStringLiteral("_tab%1.png").arg(c.tab)));
        }

        // The reason too long for the card: its last line ends in an ellipsis, its tooltip is whole.
        page->tabBar()->setCurrentIndex(0);
        settle();
        CardListView* incoming = page->cards(0);
        const QModelIndex cut = incoming->model()->index(1, 0);
        incoming->scrollTo(cut);
        settle();
        const QRect rect = incoming->visualRect(cut);
        const QStringList lines =
            incoming->cardDelegate()->valueLines(rect, cut, PartnerTransferModel::outcome);
        ASSERT_EQ(lines.size(), CardDelegate::mostLines);
        EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
        const QRect body = incoming->cardDelegate()->bodyRect(rect, cut);
        const QPoint at(rect.center().x(), body.top() - CardDelegate::lineHeight / 2);
        QHelpEvent help(QEvent::ToolTip, at, incoming->viewport()->mapToGlobal(at));
        QApplication::sendEvent(incoming->viewport(), &help);
        EXPECT_EQ(
            QToolTip::text().toStdString(),
            (QStringLiteral("<qt>Rejection Reason: ") + longer + QStringLiteral("</qt>")).toStdString());
        QToolTip::hideText();
    });
}

// A sent transfer's record opens once however it is asked for: its "Detailed Record" action, a click
// on the card, Enter on the current card.
TEST_F(PartnershipScreensTest, ASentTransfersRecordOpensOnceFromItsActionItsCardOrEnter) {
    ASSERT_TRUE(partners().sendTransfer(42, "Bala Traders", std::nullopt, *rice.batches.first().id, 2,
                                        std::nullopt, std::nullopt, "weekly"))
        << partners().error().value_or("").toStdString();
    showPage();
    page->tabBar()->setCurrentIndex(1);
    settle();
    CardListView* outgoing = page->cards(1);
    ASSERT_EQ(outgoing->model()->rowCount(), 1);
    const auto openedOnce = [&](const char* how, const std::function<void()>& ask) {
        SCOPED_TRACE(how);
        ask();
        settle();
        const QList<PartnerStockDetailDialog*> opened = page->findChildren<PartnerStockDetailDialog*>();
        ASSERT_EQ(opened.size(), 1);
        opened.first()->close();
        settle();
        EXPECT_TRUE(page->findChildren<PartnerStockDetailDialog*>().isEmpty());
    };
    openedOnce("action", [&] { clickCardAction(1, "detail"); });
    openedOnce("card", [&] {
        const QRect card = outgoing->visualRect(outgoing->model()->index(0, 0));
        QTest::mouseClick(outgoing->viewport(), Qt::LeftButton, {}, card.topLeft() + QPoint(40, 20));
    });
    openedOnce("Enter", [&] {
        outgoing->setFocus();
        outgoing->setCurrentIndex(outgoing->model()->index(0, 0));
        QTest::keyClick(outgoing, Qt::Key_Return);
    });
}

// A receiver whose name takes three lines of its party card reads whole in the sent transfer's record,
// every line, at the screen sizes shops use in both themes.
TEST_F(PartnershipScreensTest, TheRecordShowsEveryLineOfALongReceiversName) {
    const QString name = QStringLiteral("Shri Krishna Agro Traders and General Merchants, Wholesale "
                                        "Distributors of Rice and Pulses, Rohtak Road, Haryana");
    ASSERT_TRUE(partners().sendTransfer(42, name, std::nullopt, *rice.batches.first().id, 2, std::nullopt,
                                        std::nullopt, "weekly"))
        << partners().error().value_or("").toStdString();
    eachLook(QStringLiteral("partner_record_long_receiver"), [&](const QString& shot) {
        page->tabBar()->setCurrentIndex(1);
        settle();
        clickCardAction(1, "detail");
        auto* record = page->findChild<PartnerStockDetailDialog*>();
        ASSERT_NE(record, nullptr);
        settle();
        QLabel* receiver = nullptr;
        for (QLabel* label : record->findChildren<QLabel*>())
            if (label->text() == name)
                receiver = label;
        ASSERT_NE(receiver, nullptr);
        const int lineSpacing = QFontMetrics(receiver->font()).lineSpacing();
        EXPECT_GE(receiver->height(), 3 * lineSpacing) << "the name stands on three lines or more";
        EXPECT_EQ(cutLabels(*record).join(" | ").toStdString(), "");
        EXPECT_TRUE(record->grab().save(QStringLiteral(RETAIL_BINARY_DIR "/screenshots/") + shot + ".png"));
        record->close();
    });
}

TEST_F(PartnershipScreensTest, TheStatusChipsFilterBothTabsWhileTheBadgeCountsEveryPendingTransfer) {
    received("t-1", "pending", clock.nowMs());
    received("t-2", "accepted", clock.nowMs() + 1);
    received("t-3", "accepted", clock.nowMs() + 2);
    const QString batch = *rice.batches.first().id;
    ASSERT_TRUE(
        partners().sendTransfer(42, "Bala Traders", std::nullopt, batch, 1, std::nullopt, std::nullopt, {}));
    ASSERT_TRUE(
        partners().sendTransfer(43, "Chandra Mart", std::nullopt, batch, 1, std::nullopt, std::nullopt, {}));
    AppDatabase::instance().database()->execute(
        "UPDATE partner_transfers SET status = 'accepted' WHERE receiver_business_id = 43");
    showPage();
    EXPECT_EQ(page->statusChips()->selectedValue(), "all");
    EXPECT_EQ(page->cards(0)->model()->rowCount(), 3);
    EXPECT_EQ(page->tabBar()->badge("incoming"), "1");

    QTest::mouseClick(page->statusChips()->chip("accepted"), Qt::LeftButton);
    settle();
    EXPECT_EQ(partners().statusFilter(), "accepted");
    EXPECT_EQ(page->statusChips()->selectedValue(), "accepted");
    EXPECT_EQ(page->cards(0)->model()->rowCount(), 2);
    EXPECT_EQ(page->cards(1)->model()->rowCount(), 1);
    EXPECT_EQ(page->tabBar()->badge("incoming"), "1");

    QTest::mouseClick(page->statusChips()->chip("rejected"), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->frame()->state(), ListPageFrame::State::empty);
    EXPECT_EQ(page->tabBar()->tabText(1), "Outgoing Stock (Tracking) (0)");
}

// A status chosen with nothing of it in the list says that none is of that status, never that none
// was ever received or sent; with "All" and nothing at all, the first-day sentences stand.
TEST_F(PartnershipScreensTest, AnEmptyFilteredListSaysNoneIsOfThatStatus) {
    for (int i = 0; i < 4; ++i)
        received(QStringLiteral("t-%1").arg(i), "accepted", clock.nowMs() + i);
    showPage();
    struct Case {
        const char* filter;
        int tab;
        QString title;
        QString hint;
    };
    const Case cases[] = {
        {"pending", 0, QStringLiteral("No Pending Incoming Stock"),
         QStringLiteral(
             "No stock transfer received from partner businesses is pending. Choose \"All\" to see "
             "every transfer received.")},
        {"rejected", 0, QStringLiteral("No Rejected Incoming Stock"),
         QStringLiteral(
             "No stock transfer received from partner businesses is rejected. Choose \"All\" to see "
             "every transfer received.")},
        {"accepted", 1, QStringLiteral("No Accepted Outgoing Transfers"),
         QStringLiteral("No stock transfer you sent to partners is accepted. Choose \"All\" to see every "
                        "transfer sent.")},
        {"all", 1, QStringLiteral("No Outgoing Transfers"),
         QStringLiteral(
             "You have not sent any stock to partners yet. Use the \"Transfer Stock\" button to get "
             "started.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        page->tabBar()->setCurrentIndex(c.tab);
        QTest::mouseClick(page->statusChips()->chip(c.filter), Qt::LeftButton);
        settle();
        ASSERT_EQ(page->frame()->state(), ListPageFrame::State::empty);
        EXPECT_EQ(page->frame()->emptyState()->title(), c.title);
        EXPECT_EQ(page->frame()->emptyState()->subtitle(), c.hint);
    }
    // The four received are there under "All".
    page->tabBar()->setCurrentIndex(0);
    settle();
    EXPECT_EQ(page->frame()->state(), ListPageFrame::State::content);
    EXPECT_EQ(page->cards(0)->model()->rowCount(), 4);
}

// The keyboard answers a pending transfer as the mouse does, in both themes: the status chips and
// the card's "Reject" and "Accept Stock" (buttons that say so, not bare marks) each take Tab in
// reading order with a ring, carry their names, and Space or Enter on them does what a click does.
TEST_F(PartnershipScreensTest, TheChipsAndAPendingCardsAnswersAreReachedNamedAndPressedByKeys) {
    ButtonKeys::install(); // Enter presses a focused button, as in the program
    received("t-1", "pending", clock.nowMs());
    for (const bool dark : {false, true}) {
        AppTheme::apply(*qApp, dark ? ThemeMode::dark : ThemeMode::light);
        const QString theme = dark ? "dark" : "light";
        SCOPED_TRACE(theme.toStdString());
        showPage();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        page->statusChips()->chip("all")->setFocus(Qt::TabFocusReason);
        expectTabRings(page->statusChips()->chip("pending"), "partner_chip_" + theme);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        settle();
        EXPECT_EQ(partners().statusFilter(), "pending");

        CardListView* cards = page->cards(0);
        ASSERT_EQ(cards->model()->rowCount(), 1);
        const QModelIndex card = cards->model()->index(0, 0);
        const QList<QRect> painted = cards->cardDelegate()->actionRects(cards->visualRect(card), card);
        ASSERT_EQ(painted.size(), 2);
        const QFontMetrics label(AppTheme::current().textStyle(AppTheme::TextRole::labelLarge).font());
        EXPECT_GT(painted.at(0).width(), label.horizontalAdvance("Reject")) << "the label is drawn whole";
        EXPECT_GT(painted.at(1).width(), label.horizontalAdvance("Accept Stock"));
        cards->setFocus(Qt::TabFocusReason);
        cards->setCurrentIndex(card);
        settle();
        const QList<QToolButton*> answers =
            cards->viewport()->findChildren<QToolButton*>(QStringLiteral("row_action_button"));
        ASSERT_EQ(answers.size(), 2);
        EXPECT_EQ(answers.at(0)->accessibleName(), "Reject");
        EXPECT_EQ(answers.at(1)->accessibleName(), "Accept Stock");
        expectTabRings(answers.at(0), "partner_reject_" + theme);
        expectTabRings(answers.at(1), "partner_accept_" + theme);

        QTest::keyClick(answers.at(1), Qt::Key_Return);
        settle();
        auto* accept = page->findChild<AcceptTransferDialog*>();
        ASSERT_NE(accept, nullptr);
        EXPECT_TRUE(accept->isVisible());
        accept->reject();
        settle();
        QTest::keyClick(answers.at(0), Qt::Key_Space);
        settle();
        auto* reject = page->findChild<RejectTransferDialog*>();
        ASSERT_NE(reject, nullptr);
        EXPECT_TRUE(reject->isVisible());
        reject->reject();
        settle();
        EXPECT_EQ(partners().incomingTransfers().first().status, "pending") << "nothing answered by a key";
        partners().setStatusFilter("all");
        page.reset();
    }
    AppTheme::apply(*qApp, ThemeMode::light);
}

// A transfer pulled while the page was hidden is listed when it is shown again; showing the page never
// reads the whole catalogue, whose picker looks products up itself.
TEST_F(PartnershipScreensTest, EveryShowReadsTheTransfersAgainButNotTheProducts) {
    ProductProvider& products = registry->get<ProductProvider>();
    // The catalogue's first load is answered before the page is shown.
    ASSERT_TRUE(waitForDatabaseReads());
    QSignalSpy productLoads(&products, &ProductProvider::changed);
    showPage();
    EXPECT_EQ(page->cards(0)->model()->rowCount(), 0);
    page->hide();
    received("t-1", "pending", clock.nowMs());
    page->show();
    settle();
    EXPECT_EQ(page->cards(0)->model()->rowCount(), 1);
    EXPECT_EQ(page->tabBar()->badge("incoming"), "1");
    EXPECT_EQ(productLoads.count(), 0);
}

TEST_F(PartnershipScreensTest, ThePartnerSearchWaitsForAPauseAndDropsRepliesToOlderText) {
    showPage();
    QTest::mouseClick(page->transferButton(), Qt::LeftButton);
    settle();
    auto* sheet = page->findChild<TransferStockSheet*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->isVisible());

    // Four keystrokes, one search, for the whole text.
    sheet->searchField()->setFocus();
    QTest::keyClicks(sheet->searchField(), "Bala");
    EXPECT_FALSE(sheet->isSearching());
    ASSERT_TRUE(cloud.waitForRequest());
    EXPECT_TRUE(cloud.requestHead().startsWith("GET /partners/search?query=Bala "))
        << cloud.requestHead().data();
    EXPECT_TRUE(sheet->isSearching());
    cloud.answer(200, R"({"data":[{"id":42,"name":"Bala Traders"}]})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->results()->count() == 1; }, 5000));
    EXPECT_EQ(sheet->results()->item(0)->text(), "Bala Traders\nID: 42");

    // A reply to a text the user has since emptied is dropped.
    QTest::keyClick(sheet->searchField(), Qt::Key_Backspace);
    ASSERT_TRUE(cloud.waitForRequest());
    EXPECT_TRUE(cloud.requestHead().startsWith("GET /partners/search?query=Bal "))
        << cloud.requestHead().data();
    sheet->searchField()->selectAll();
    QTest::keyClick(sheet->searchField(), Qt::Key_Backspace);
    EXPECT_EQ(sheet->results()->count(), 0);
    cloud.answer(200, R"({"data":[{"id":42,"name":"Bala Traders"},{"id":43,"name":"Balaji Stores"}]})");
    QTest::qWait(200);
    EXPECT_EQ(sheet->results()->count(), 0);
    EXPECT_FALSE(sheet->isSearching());
}

TEST_F(PartnershipScreensTest, TheSheetChecksItsEntriesAndSendsWithTheBatchsOwnPricesWhenTheyAreCleared) {
    struct Case {
        const char* quantity;
        const char* message;
    };
    ProductBatch twelve;
    twelve.currentStock = 12;
    PartnerBusiness partner;
    partner.id = 42;
    partner.name = QStringLiteral("Bala Traders");
    EXPECT_EQ(TransferStockSheet::entryError(std::nullopt, twelve, "3"), "Please select a partner business.");
    EXPECT_EQ(TransferStockSheet::entryError(partner, std::nullopt, "3"),
              "Please select a product and batch.");
    const Case cases[] = {
        {"0", "Please enter a valid transfer quantity."},
        {"-3", "Please enter a valid transfer quantity."},
        {"abc", "Please enter a valid transfer quantity."},
        {"", "Please enter a valid transfer quantity."},
        {"1e1", "Please enter a valid transfer quantity."},
        {"12.5", "Cannot transfer more than available stock (12.0)."},
        {" 12 ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        EXPECT_EQ(TransferStockSheet::entryError(partner, twelve, c.quantity), c.message);
    }

    showPage();
    QTest::mouseClick(page->transferButton(), Qt::LeftButton);
    settle();
    auto* sheet = page->findChild<TransferStockSheet*>();
    ASSERT_NE(sheet, nullptr);
    const QPointer<TransferStockSheet> open(sheet);
    EXPECT_EQ(ButtonText::shown(sheet->sendButton()->text()), "Confirm & Transfer Stock")
        << "one ampersand on screen";
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    settle();
    ASSERT_NE(SnackBar::current(sheet), nullptr);
    EXPECT_EQ(SnackBar::current(sheet)->message(), "Please select a partner business.");

    sheet->searchField()->setFocus();
    QTest::keyClicks(sheet->searchField(), "Bala");
    ASSERT_TRUE(cloud.waitForRequest());
    cloud.answer(200,
                 R"({"data":[{"id":42,"name":"Bala Traders","phone":null,"email":"bala@shop.example"}]})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->results()->count() == 1; }, 5000));
    QListWidget* results = sheet->results();
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                      results->visualItemRect(results->item(0)).center());
    settle();
    ASSERT_TRUE(sheet->partner().has_value());
    EXPECT_EQ(sheet->partner()->id, 42);
    EXPECT_FALSE(sheet->searchField()->isVisible());
    EXPECT_TRUE(sheet->changeButton()->isVisible());

    // The product is looked up in the whole catalogue, whatever the products screen is searching.
    CatalogueFixture::product("DAL", 6);
    registry->get<ProductProvider>().setSearchQuery("DAL");
    sheet->productField()->setFocus();
    QTest::keyClicks(sheet->productField(), "RICE");
    ASSERT_TRUE(sheet->productField()->popup()->isVisible());
    QTest::keyClick(sheet->productField()->popup(), Qt::Key_Return);
    settle();
    EXPECT_EQ(sheet->productField()->text(), "Product RICE (RICE)");
    ASSERT_TRUE(sheet->batchField()->isVisible());
    EXPECT_EQ(sheet->batchField()->comboBox()->currentText(), "Batch: B-RICE (Avail: 10.0)");
    EXPECT_EQ(sheet->costField()->text(), "80.00");
    EXPECT_EQ(sheet->sellingField()->text(), "100.00");
    EXPECT_EQ(sheet->quantityField()->placeholderText(), "Max: 10.0");

    // A negative price is refused as typed, with its reason, and reads as no price (never as 5).
    sheet->costField()->setFocus();
    sheet->costField()->selectAll();
    QTest::keyClicks(sheet->costField(), "-5");
    EXPECT_EQ(sheet->costField()->text(), "-5");
    EXPECT_EQ(sheet->costField()->value(), std::nullopt);
    EXPECT_EQ(sheet->costField()->problem(), "The amount cannot be negative: remove the minus sign.");
    sheet->costField()->clear();
    sheet->sellingField()->clear();

    sheet->quantityField()->setFocus();
    QTest::keyClicks(sheet->quantityField(), "11");
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(SnackBar::current(sheet)->message(), "Cannot transfer more than available stock (10.0).");
    sheet->quantityField()->selectAll();
    QTest::keyClicks(sheet->quantityField(), "4");
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    settle();
    // Sent, the sheet closes, and closing deletes it.
    EXPECT_TRUE(open.isNull());
    ASSERT_EQ(partners().outgoingTransfers().size(), 1);
    const PartnerTransfer sent = partners().outgoingTransfers().first();
    EXPECT_EQ(sent.receiver_business_id, 42);
    EXPECT_EQ(sent.receiver_business_phone, std::nullopt);
    EXPECT_DOUBLE_EQ(sent.quantity, 4);
    EXPECT_DOUBLE_EQ(sent.transfer_cost_price, 80);
    EXPECT_DOUBLE_EQ(sent.suggested_selling_price, 100);
    EXPECT_EQ(sent.notes, "");
    ASSERT_NE(SnackBar::current(page.get()), nullptr);
    EXPECT_EQ(SnackBar::current(page.get())->message(), "Stock transfer sent to partner store successfully!");
}

TEST_F(PartnershipScreensTest, ARefusedSendKeepsTheSheetOpenWithItsEntriesAndTheReason) {
    showPage();
    QTest::mouseClick(page->transferButton(), Qt::LeftButton);
    settle();
    auto* sheet = page->findChild<TransferStockSheet*>();
    ASSERT_NE(sheet, nullptr);
    sheet->searchField()->setFocus();
    QTest::keyClicks(sheet->searchField(), "Bala");
    ASSERT_TRUE(cloud.waitForRequest());
    cloud.answer(200, R"({"data":[{"id":42,"name":"Bala Traders","phone":"9822222222"}]})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->results()->count() == 1; }, 5000));
    QTest::mouseClick(sheet->results()->viewport(), Qt::LeftButton, {},
                      sheet->results()->visualItemRect(sheet->results()->item(0)).center());
    sheet->productField()->setFocus();
    QTest::keyClicks(sheet->productField(), "RICE");
    QTest::keyClick(sheet->productField()->popup(), Qt::Key_Return);
    sheet->quantityField()->setFocus();
    QTest::keyClicks(sheet->quantityField(), "6");
    // Sold at the till since the sheet read the batch.
    AppDatabase::instance().database()->execute("UPDATE product_batches SET current_stock = 5 WHERE id = ?",
                                                {*rice.batches.first().id});
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->refusalBox()->isVisible());
    EXPECT_EQ(sheet->refusalBox()->textLabel()->text(),
              "Insufficient stock in batch B-RICE. Available: 5.0, Requested: 6.0");
    EXPECT_EQ(sheet->quantityField()->text(), "6");
    EXPECT_TRUE(sheet->sendButton()->isEnabled());
    EXPECT_TRUE(partners().outgoingTransfers().isEmpty());

    // Escape asks before the entries are dropped; "Cancel" keeps them, "Discard" closes.
    const QPointer<TransferStockSheet> open(sheet);
    for (const char* answer : {"Cancel", "Discard"}) {
        SCOPED_TRACE(answer);
        QTest::keyClick(sheet->quantityField(), Qt::Key_Escape);
        settle();
        auto* confirm = qobject_cast<AppConfirmDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(confirm, nullptr);
        EXPECT_TRUE(sheet->isVisible());
        const QList<QPushButton*> buttons = confirm->findChildren<QPushButton*>();
        const auto button = std::find_if(buttons.begin(), buttons.end(),
                                         [&](QPushButton* b) { return b->text() == QLatin1String(answer); });
        ASSERT_NE(button, buttons.end());
        QTest::mouseClick(*button, Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            settle();
    }
    EXPECT_TRUE(open.isNull());
}

// The sheet's two lists are chosen from the keyboard like any other: Down from the search goes into
// the partners found, Enter chooses one and the focus lands on "Select Product" (it used to take
// Space, and the Enter then walked on past the product); Enter on the product's match goes on to its
// batch.
TEST_F(PartnershipScreensTest, ThePartnerAndTheProductAreChosenWithDownAndEnterAndTheFocusGoesOnInOrder) {
    showPage();
    QTest::mouseClick(page->transferButton(), Qt::LeftButton);
    settle();
    auto* sheet = page->findChild<TransferStockSheet*>();
    ASSERT_NE(sheet, nullptr);
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    ASSERT_EQ(QApplication::focusWidget(), sheet->searchField());
    QTest::keyClicks(sheet->searchField(), "Bala");
    ASSERT_TRUE(cloud.waitForRequest());
    cloud.answer(200, R"({"data":[{"id":42,"name":"Bala Traders","phone":"9822222222","email":null},)"
                      R"({"id":43,"name":"Bala Stores","phone":null,"email":null}]})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->results()->count() == 2; }, 5000));
    QTest::keyClick(sheet->searchField(), Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), sheet->results());
    EXPECT_EQ(sheet->results()->currentRow(), 0);
    QTest::keyClick(sheet->results(), Qt::Key_Down);
    QTest::keyClick(sheet->results(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(sheet->partner().has_value());
    EXPECT_EQ(sheet->partner()->id, 43);
    EXPECT_EQ(QApplication::focusWidget(), sheet->productField());

    ASSERT_NO_FATAL_FAILURE(pickRice(sheet));
    EXPECT_EQ(sheet->productField()->text(), "Product RICE (RICE)");
    ASSERT_TRUE(sheet->batchField()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), sheet->batchField()->comboBox());
    sheet->close();
}

// Enter in the note, the sheet's last entry, sends nothing and breaks no line: it moves to the send
// button, scrolled into view, which it does not press; Shift+Enter breaks the line. Enter on the focused
// button and Ctrl+Enter in the note each send (here refused for want of a partner, which says so).
TEST_F(PartnershipScreensTest, EnterInTheSheetsNoteMovesOnAndOnlyTheButtonOrCtrlEnterSend) {
    showPage();
    QTest::mouseClick(page->transferButton(), Qt::LeftButton);
    settle();
    auto* sheet = page->findChild<TransferStockSheet*>();
    ASSERT_NE(sheet, nullptr);
    auto* area = sheet->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QWidget* note = sheet->notesField()->editor();
    sheet->sellingField()->setFocus();
    QTest::keyClick(sheet->sellingField(), Qt::Key_Return);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), note);
    const auto inView = [area](const QWidget* widget) {
        const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        return area->viewport()->rect().contains(shown);
    };
    EXPECT_TRUE(inView(sheet->notesField())) << "the note is out of view";
    QTest::keyClicks(note, "weekly");
    QTest::keyClick(note, Qt::Key_Return);
    settle();
    EXPECT_EQ(sheet->notesField()->text(), QStringLiteral("weekly"));
    EXPECT_EQ(SnackBar::current(sheet), nullptr) << "Enter in the note sent the transfer";
    ASSERT_EQ(QApplication::focusWidget(), sheet->sendButton());
    EXPECT_TRUE(inView(sheet->sendButton()));
    note->setFocus();
    QTest::keyClick(note, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(note, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(note, "restock");
    EXPECT_EQ(sheet->notesField()->text(), QStringLiteral("weekly\nrestock"));
    EXPECT_EQ(SnackBar::current(sheet), nullptr);

    const struct {
        const char* send;
        std::function<void()> press;
    } sends[] = {{"Enter on the focused button",
                  [&] {
                      sheet->sendButton()->setFocus();
                      QTest::keyClick(sheet->sendButton(), Qt::Key_Return);
                  }},
                 {"Ctrl+Enter in the note", [&] {
                      note->setFocus();
                      QTest::keyClick(note, Qt::Key_Return, Qt::ControlModifier);
                  }}};
    for (const auto& s : sends) {
        SCOPED_TRACE(s.send);
        if (SnackBar* shown = SnackBar::current(sheet))
            delete shown;
        settle();
        ASSERT_EQ(SnackBar::current(sheet), nullptr);
        s.press();
        settle();
        ASSERT_NE(SnackBar::current(sheet), nullptr);
        EXPECT_EQ(SnackBar::current(sheet)->message(), "Please select a partner business.");
        EXPECT_EQ(sheet->notesField()->text(), QStringLiteral("weekly\nrestock"));
    }
}

// "Wrong grade" and Enter in the reason, meant as a new line, rejects nothing: Enter moves to the
// reject button, which it does not press, and the dialog stays open; Shift+Enter breaks the line. The
// transfer is rejected by Enter on the focused button, or by Ctrl+Enter in the reason.
TEST_F(PartnershipScreensTest, EnterInTheRejectionReasonRejectsNothing) {
    ButtonKeys::install(); // as the program runs: Enter presses a focused button
    received("t-1", "pending", clock.nowMs());
    received("t-2", "pending", clock.nowMs() + 1);
    showPage();
    const auto pendingCount = [&] {
        int pending = 0;
        for (const PartnerTransfer& transfer : partners().incomingTransfers())
            pending += transfer.status == QStringLiteral("pending") ? 1 : 0;
        return pending;
    };
    for (const bool ctrlEnter : {false, true}) {
        SCOPED_TRACE(ctrlEnter ? "Ctrl+Enter in the reason" : "Enter on the focused button");
        const int before = pendingCount();
        // The reject action of the first card that still offers one.
        CardListView* cards = page->cards(0);
        bool clicked = false;
        for (int row = 0; row < cards->model()->rowCount() && !clicked; ++row) {
            const QModelIndex card = cards->model()->index(row, 0);
            const QList<RowAction> actions = cards->cardDelegate()->actionsOf(card);
            const QList<QRect> rects = cards->cardDelegate()->actionRects(cards->visualRect(card), card);
            for (int i = 0; i < actions.size() && !clicked; ++i) {
                if (actions.at(i).key == QStringLiteral("reject")) {
                    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, rects.at(i).center());
                    clicked = true;
                }
            }
        }
        ASSERT_TRUE(clicked);
        settle();
        auto* dialog = page->findChild<RejectTransferDialog*>();
        ASSERT_NE(dialog, nullptr);
        // Counted down: a rejection leaves one pending transfer fewer.
        typeNoteAndSend(
            dialog, dialog->reasonField(), "Wrong grade", "ask for Grade A", [&] { return -pendingCount(); },
            ctrlEnter);
        settle();
        EXPECT_EQ(page->findChild<RejectTransferDialog*>(), nullptr);
        EXPECT_EQ(pendingCount(), before - 1);
    }
}

// Two transfers wait and the first is answered: the keyboard goes to the answers of the card that is
// left (the answered one leaves the "Pending" list, or stays under "All" without answers), and the card
// left keeps both its answers on Tab after the list. Answered by a click, which gave the list the
// keyboard, the list keeps it, on the card left.
TEST_F(PartnershipScreensTest, AnAnsweredCardHandsTheKeyboardToTheCardLeft) {
    const struct {
        const char* filter;
        const char* answer;
        bool byClick;
        // The card that holds the keyboard afterwards, and which of its answers ("": the list itself).
        const char* heldBy;
        const char* focused;
    } cases[] = {
        {"pending", "Reject", false, "t-1", "Reject"},
        {"pending", "Accept Stock", false, "t-1", "Reject"},
        {"all", "Reject", false, "t-2", ""},
        {"pending", "Reject", true, "t-1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + ", " + c.answer + (c.byClick ? ", clicked" : ""));
        AppDatabase::instance().database()->execute("DELETE FROM partner_transfers");
        received("t-1", "pending", clock.nowMs());
        received("t-2", "pending", clock.nowMs() + 1);
        showPage();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        Chip* chip = page->statusChips()->chip(c.filter);
        chip->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chip, Qt::Key_Space);
        settle();
        ASSERT_EQ(partners().statusFilter(), c.filter);
        CardListView* cards = page->cards(0);
        ASSERT_EQ(cards->model()->rowCount(), 2);
        if (c.byClick) {
            clickCardAction(0, QStringLiteral("reject"));
        } else {
            // From the list by Tab onto the first card's answer.
            cards->setFocus(Qt::TabFocusReason);
            settle();
            ASSERT_EQ(cards->currentId(), "t-2") << "the newest first";
            for (int i = 0; i < 3 && QApplication::focusWidget()->accessibleName() != c.answer; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                settle();
            }
            ASSERT_EQ(QApplication::focusWidget()->accessibleName(), c.answer);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            settle();
        }
        auto* dialog = page->findChild<FormDialog*>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        settle();
        ASSERT_EQ(page->findChild<FormDialog*>(), nullptr) << "the answer was not given";
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        settle();

        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(cards->currentId(), c.heldBy);
        if (*c.focused == '\0') {
            EXPECT_EQ(focus, cards);
            // Under "All" the card left is the next one down, its answers after it on Tab.
            if (cards->currentId() != "t-1") {
                QTest::keyClick(cards, Qt::Key_Down);
                settle();
                EXPECT_EQ(cards->currentId(), "t-1");
            }
        } else {
            EXPECT_EQ(focus->accessibleName(), c.focused);
            QTest::keyClick(focus, Qt::Key_Backtab);
            settle();
        }
        EXPECT_EQ(QApplication::focusWidget(), cards);
        for (const char* answer : {"Reject", "Accept Stock"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            settle();
            EXPECT_EQ(QApplication::focusWidget()->accessibleName(), answer);
        }
        page.reset();
        partners().setStatusFilter("all");
        settle();
    }
}

// Ctrl+Enter with an entry missing or wrong says which in a passing message and puts the keyboard on
// that entry, whichever entry it was sent from: the recipient's search, the product, the quantity.
TEST_F(PartnershipScreensTest, ARefusedSendPutsTheKeyboardOnTheEntryToMend) {
    showPage();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    page->transferButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->transferButton(), Qt::Key_Space);
    settle();
    auto* sheet = page->findChild<TransferStockSheet*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    const auto sendFromNotes = [&] {
        sheet->notesField()->editor()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(sheet->notesField()->editor(), Qt::Key_Return, Qt::ControlModifier);
        settle();
    };
    QTest::keyClicks(sheet->notesField()->editor(), "weekly");

    // No recipient.
    sendFromNotes();
    ASSERT_NE(SnackBar::current(sheet), nullptr);
    EXPECT_EQ(SnackBar::current(sheet)->message(), "Please select a partner business.");
    EXPECT_EQ(QApplication::focusWidget(), sheet->searchField());
    QTest::keyClicks(QApplication::focusWidget(), "Bala");
    ASSERT_TRUE(cloud.waitForRequest());
    cloud.answer(200, R"({"data":[{"id":42,"name":"Bala Traders","phone":"9822222222","email":null}]})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->results()->count() == 1; }, 5000));
    QTest::keyClick(sheet->searchField(), Qt::Key_Down);
    QTest::keyClick(sheet->results(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(sheet->partner().has_value());

    // No product.
    sendFromNotes();
    EXPECT_EQ(SnackBar::current(sheet)->message(), "Please select a product and batch.");
    EXPECT_EQ(QApplication::focusWidget(), sheet->productField());
    ASSERT_NO_FATAL_FAILURE(pickRice(sheet));

    // No quantity, then one above the stock: the typed text is selected, so the next replaces it.
    sendFromNotes();
    EXPECT_EQ(SnackBar::current(sheet)->message(), "Please enter a valid transfer quantity.");
    EXPECT_EQ(QApplication::focusWidget(), sheet->quantityField());
    QTest::keyClicks(QApplication::focusWidget(), "11");
    sendFromNotes();
    EXPECT_EQ(SnackBar::current(sheet)->message(), "Cannot transfer more than available stock (10.0).");
    ASSERT_EQ(QApplication::focusWidget(), sheet->quantityField());
    QTest::keyClicks(QApplication::focusWidget(), "4");
    EXPECT_EQ(sheet->quantityField()->text(), "4");
    EXPECT_TRUE(partners().outgoingTransfers().isEmpty());
    sheet->close();
}

// "Transfer rejected…" over a list of cards that runs to the bottom of the window, the page beside
// the shell's sidebar: the toast stands where the next card draws no word (beside its lines), never
// over the page's title, tabs, chips or buttons. Checked on the window as drawn without the toast:
// under it lies no text.
TEST_F(PartnershipScreensTest, TheRejectionsToastLeavesTheNextCardsLinesInView) {
    AppTheme::apply(*qApp, ThemeMode::light);
    for (int i = 0; i < 3; ++i)
        received(QStringLiteral("t-%1").arg(i), "pending", clock.nowMs() + i);
    showPage();
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    auto* sidebar = new QWidget(&window);
    sidebar->setFixedWidth(260);
    row->addWidget(sidebar);
    row->addWidget(page.get());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const QSize size : {QSize(1366, 768), QSize(1100, 640)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        settle();
        clickCardAction(0, "reject");
        auto* dialog = page->findChild<RejectTransferDialog*>();
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        settle();
        SnackBar* bar = SnackBar::current(page.get());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->message(), "Transfer rejected. Provider stock has been restored.");
        CardListView* cards = page->cards(0);
        const QRect list(cards->viewport()->mapTo(&window, QPoint()), cards->viewport()->size());
        ASSERT_TRUE(list.intersects(bar->geometry())) << "the cards run under the toast's row";
        QDir().mkpath(RETAIL_BINARY_DIR "/screenshots");
        window.grab().save(
            QStringLiteral(RETAIL_BINARY_DIR "/screenshots/partner_rejected_toast_%1.png").arg(size.width()));
        for (const QWidget* widget : page->findChildren<QWidget*>()) {
            const bool control = qobject_cast<const QLabel*>(widget) ||
                                 qobject_cast<const QAbstractButton*>(widget) ||
                                 qobject_cast<const QTabBar*>(widget);
            if (!control || !widget->isVisible())
                continue;
            EXPECT_FALSE(bar->geometry().intersects(QRect(widget->mapTo(&window, QPoint()), widget->size())))
                << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        }
        bar->hide();
        const QImage drawn = window.grab().toImage();
        bar->QWidget::show();
        // The cards' words are dark greys; the current card's ring (a saturated blue) is no word.
        int ink = 0;
        const QRect under = bar->geometry() & list;
        for (int y = under.top(); y <= under.bottom(); ++y)
            for (int x = under.left(); x <= under.right(); ++x) {
                const QColor pixel(drawn.pixel(x, y));
                ink += pixel.value() < 160 && pixel.hsvSaturation() < 80 ? 1 : 0;
            }
        EXPECT_EQ(ink, 0) << "text drawn under the toast at " << under.x() << "," << under.y();
        bar->dismiss();
        received(QStringLiteral("t-more-%1").arg(size.width()), "pending", clock.nowMs() + 10);
        partners().loadAll();
        settle();
    }
    // The page goes with the fixture, not with this window.
    row->removeWidget(page.get());
    page->setParent(nullptr);
}
