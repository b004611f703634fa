#include "app/devcloud_app_fixture.h"
#include "app/retailer_app.h"

#include "core/database/app_database.h"
#include "core/database/database_connection.h"
#include "core/database/sql_connection.h"
#include "core/platform/platform.h"
#include "core/providers/navigation_provider.h"
#include "core/providers/settings_provider.h"
#include "core/services/api_client.h"
#include "core/services/session_service.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/picker_field.h"
#include "core/widgets/search_field.h"
#include "features/auth/presentation/pages/login_page.h"
#include "features/auth/presentation/pages/register_page.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/customer/data/customer_repository.h"
#include "features/customer/presentation/providers/customer_provider.h"
#include "features/dashboard/presentation/pages/dashboard_page.h"
#include "features/gst/presentation/widgets/gst_registration_notice.h"
#include "features/party/data/party_fields.h"
#include "features/party/presentation/dialogs/party_form_dialog.h"
#include "features/party/presentation/models/party_kind.h"
#include "features/pos/presentation/dialogs/receipt_dialog.h"
#include "features/pos/presentation/pages/pos_page.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "features/pos/presentation/widgets/pos_cart_panel.h"
#include "features/pos/presentation/widgets/pos_catalog_desktop_table.h"
#include "features/pos/presentation/widgets/receipt_document.h"
#include "features/product/data/new_product.h"
#include "features/product/data/product_repository.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/purchase/data/purchase_repository.h"
#include "features/purchase/presentation/dialogs/purchase_form_dialog.h"
#include "features/settings/presentation/pages/settings_page.h"
#include "features/settings/presentation/widgets/settings_nav_entry.h"
#include "features/settings/presentation/widgets/settings_sync_section.h"
#include "features/settings/presentation/widgets/settings_system_info_section.h"
#include "features/supplier/presentation/providers/supplier_provider.h"
#include "features/sync/presentation/widgets/first_sync_line.h"
#include "features/sync/services/first_sync.h"
#include "features/sync/services/sync_scheduler.h"
#include "features/sync/services/sync_service.h"
#include "navigation/app_shell.h"
#include "support/devcloud_runner.h"
#include "support/fake_timer_service.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"
#include "support/sync_device.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

#include <functional>

namespace {
const QString kGstin = QStringLiteral("29AAGCS1234K1Z7");
const QString kAddress = QStringLiteral("14 Residency Road, Bengaluru");
const QString kBuyerGstin = QStringLiteral("29AAACR5055K1Z3");

// The text of a printed PDF as a reader extracts it, blanks collapsed.
QString pdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// A new shop's first day with nothing seeded: the program from its login page against devcloud on
// loopback, the scheduler's timers held still, so every pull seen here is one the program started by
// itself.
class FirstDayTest : public DevcloudAppFixture {
protected:
    static void settle() {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    static void type(FormTextField* field, const QString& text) {
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), text);
    }
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // An open popup (a picker's list) takes the keys before the focused control.
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                          : QApplication::focusWidget()     ? QApplication::focusWidget()
                                                            : QApplication::activeWindow();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        settle();
    }
    template <class T> static T* shown(const QWidget& root) {
        for (T* candidate : root.findChildren<T*>())
            if (candidate->isVisible())
                return candidate;
        return nullptr;
    }
    // Screenshots and printed receipts are kept in one folder of the build, to be looked at.
    static QString keptFile(const QString& name) {
        const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        return folder + QLatin1Char('/') + name;
    }
    static void shoot(QWidget& widget, const QString& name) {
        ASSERT_TRUE(widget.grab().save(keptFile(name + QStringLiteral(".png"))));
    }
    static qint64 count(const QString& sql) {
        return AppDatabase::instance().database()->queryValue(sql).integer();
    }

    // Opens the program and registers a store on the register page, as a new user does.
    void registerStore(RetailerApp& app, const QString& registrationNo) {
        app.resize(1366, 768);
        app.show();
        app.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
        ASSERT_TRUE(waitFor([&] { return shown<LoginPage>(app) != nullptr; }));
        emit shown<LoginPage>(app)->registerRequested();
        settle();
        RegisterPage* page = shown<RegisterPage>(app);
        ASSERT_NE(page, nullptr);
        type(page->businessNameField(), QStringLiteral("Kaveri Stores"));
        if (!registrationNo.isEmpty())
            type(page->registrationNoField(), registrationNo);
        type(page->addressField(), kAddress);
        type(page->nameField(), QStringLiteral("Kaveri"));
        type(page->emailField(), email);
        type(page->passwordField(), SyncDevice::password);
        type(page->confirmField(), SyncDevice::password);
        QTest::mouseClick(page->submitButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return shown<AppShell>(app) != nullptr; }))
            << app.registry().get<AuthProvider>().errorMessage().value_or(QString()).toStdString();
        settle();
    }
    static bool firstSyncDone() {
        return FirstSync::instance().state() == FirstSync::State::idle &&
               !SyncService::instance().isNeverSynchronised();
    }
    // A product with 50 in stock, written as the product form writes it.
    static void addProduct(RetailerApp& app, const QString& name, const QString& sku) {
        NewProduct product;
        product.name = name;
        product.sku = sku;
        product.unit = QStringLiteral("Kilogram");
        product.hsnCode = QStringLiteral("10063020");
        product.gstRate = 5;
        product.sellingPrice = 100;
        product.costPrice = 80;
        product.openingStock = 50;
        product.batchNumber = QStringLiteral("B1");
        ASSERT_TRUE(app.registry().get<ProductProvider>().addProduct(product).has_value());
    }
    PosPage* openPos(RetailerApp& app) {
        press(Qt::Key_P, Qt::ControlModifier);
        auto* pos = qobject_cast<PosPage*>(shown<AppShell>(app)->currentPage());
        settle();
        return pos;
    }
    // Types the product's name in the catalogue search and adds the first row with Enter.
    static void addToCart(PosPage& pos, const QString& name) {
        QWidget* search = pos.catalogTable()->searchField();
        search->setFocus();
        // Over whatever the last search left there.
        QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(search, name);
        settle();
        press(Qt::Key_Return);
    }
    ReceiptDialog* checkOut(PosPage& pos) {
        pos.catalogTable()->searchField()->setFocus();
        press(Qt::Key_F12);
        return qobject_cast<ReceiptDialog*>(QApplication::activeModalWidget());
    }
    static void closeReceipt(RetailerApp& app, ReceiptDialog& receipt) {
        receipt.close();
        settle();
        app.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
    }
    static QString printed(const ReceiptDialog& receipt, ReceiptDocument::Paper paper, const QString& name) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path =
            keptFile(name + (paper == ReceiptDocument::Paper::A4 ? QStringLiteral("_a4.pdf")
                                                                 : QStringLiteral("_roll.pdf")));
        printer.setOutputFileName(path);
        QString error;
        EXPECT_TRUE(ReceiptDocument(receipt.receipt(), QStringLiteral("₹")).print(printer, paper, &error))
            << error.toStdString();
        return pdfText(path);
    }

    const QString email = QStringLiteral("kaveri%1@shop.test").arg(QCoreApplication::applicationPid());
};
} // namespace

// Registered with a Karnataka GSTIN: the registration comes down by itself within the first pull, a
// new customer opens in Karnataka, a Karnataka buyer is billed CGST + SGST on a receipt that names the
// seller and the buyer by GSTIN, a walk-in bill's place of supply is Karnataka, a Karnataka supplier's
// bill is intra-state, and the settings name the registration invoices are billed under.
TEST_F(FirstDayTest, AStoreRegisteredWithAKarnatakaGstinBillsAsAKarnatakaSeller) {
    RetailerApp app;
    registerStore(app, kGstin);
    ASSERT_TRUE(waitFor(firstSyncDone)) << FirstSync::instance().message().toStdString();
    const RowMap registration =
        AppDatabase::instance().database()->query(QStringLiteral("SELECT * FROM gst_registrations")).value(0);
    ASSERT_FALSE(registration.isEmpty());
    EXPECT_EQ(registration.value("legal_name").text(), QStringLiteral("Kaveri Stores"));
    EXPECT_EQ(registration.value("trade_name").text(), QStringLiteral("Kaveri Stores"));
    EXPECT_EQ(registration.value("gstin").text(), kGstin);
    EXPECT_EQ(registration.value("pan").text(), QStringLiteral("AAGCS1234K"));
    EXPECT_EQ(registration.value("registration_type").text(), QStringLiteral("REGULAR"));
    EXPECT_EQ(registration.value("state_code").text(), QStringLiteral("29"));
    EXPECT_EQ(registration.value("state_name").text(), QStringLiteral("Karnataka"));
    EXPECT_EQ(registration.value("address").text(), kAddress);
    EXPECT_EQ(registration.value("tax_periodicity").text(), QStringLiteral("MONTHLY"));
    EXPECT_EQ(registration.value("is_active").integer(), 1);
    EXPECT_GT(registration.value("created_at").integer(), 0);
    EXPECT_EQ(registration.value("id").text().size(), 26);

    // A new customer opens in the shop's own state; typed with the keys, Enter from the last field to
    // the save button and Enter there.
    CustomerProvider& customers = app.registry().get<CustomerProvider>();
    PartyFormDialog form(PartyKind::customer(), std::nullopt, [&](const PartyFields& fields) {
        return customers.addCustomer(fields) ? std::nullopt
                                             : std::optional<QString>(customers.error().value_or("refused"));
    });
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.stateField()->currentValue().toString(), QStringLiteral("29"));
    type(form.nameField(), QStringLiteral("Mysore Traders"));
    type(form.phoneField(), QStringLiteral("9845012345"));
    type(form.gstinField(), kBuyerGstin);
    type(form.addressField(), QStringLiteral("2 Sayyaji Rao Road, Mysuru"));
    QTest::keyClick(form.addressField()->lineEdit(), Qt::Key_Return);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), form.saveButton());
    QTest::keyClick(form.saveButton(), Qt::Key_Return);
    settle();
    app.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers WHERE state_code = '29' AND gstin = '") +
                    kBuyerGstin + QStringLiteral("'")),
              1)
        << form.gstinField()->error().toStdString();

    addProduct(app, QStringLiteral("Sona Masoori Rice"), QStringLiteral("RICE-1"));
    PosPage* pos = openPos(app);
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(shown<GstRegistrationNotice>(*pos), nullptr);

    // A Karnataka buyer: CGST + SGST, place of supply Karnataka.
    addToCart(*pos, QStringLiteral("sona"));
    PickerField* customer = pos->cartPanel()->customerChoice();
    customer->setFocus();
    QTest::keyClicks(customer, QStringLiteral("mysore"));
    press(Qt::Key_Return);
    ASSERT_TRUE(app.registry().get<PosProvider>().selectedCustomer().has_value());
    shoot(*shown<AppShell>(app), QStringLiteral("first_day_pos_registered"));
    ReceiptDialog* receipt = checkOut(*pos);
    ASSERT_NE(receipt, nullptr);
    const Sale& sale = receipt->receipt().sale;
    EXPECT_EQ(sale.supplyType, SupplyType::intraState);
    EXPECT_DOUBLE_EQ(sale.cgstAmount, 2.5);
    EXPECT_DOUBLE_EQ(sale.sgstAmount, 2.5);
    EXPECT_DOUBLE_EQ(sale.igstAmount, 0);
    shoot(*receipt, QStringLiteral("first_day_receipt_registered"));
    for (const auto paper : {ReceiptDocument::Paper::Roll80mm, ReceiptDocument::Paper::A4}) {
        const QString text = printed(*receipt, paper, QStringLiteral("first_day_receipt_registered"));
        for (const QString& expected :
             {QStringLiteral("TAX INVOICE"), QStringLiteral("GSTIN: ") + kGstin,
              kAddress + QStringLiteral(", Karnataka"), QStringLiteral("Customer: Mysore Traders"),
              QStringLiteral("Customer GSTIN: ") + kBuyerGstin,
              QStringLiteral("Customer Address: 2 Sayyaji Rao Road, Mysuru, Karnataka"),
              QStringLiteral("Place of Supply: 29 - Karnataka"), QStringLiteral("10063020"),
              paper == ReceiptDocument::Paper::A4 ? QStringLiteral("1 Kilogram 100.00 100.00 5% 5.00")
                                                  : QStringLiteral("1 Kilogram × 100.00 100.00 5% 5.00"),
              QStringLiteral("CGST 2.5% 100.00 2.50"), QStringLiteral("SGST 2.5% 100.00 2.50"),
              QStringLiteral("TOTAL: ₹ 105.00")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\nin: " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("IGST"))) << text.toStdString();
    }
    closeReceipt(app, *receipt);

    // A walk-in bill: the place of supply is the shop's own state.
    addToCart(*pos, QStringLiteral("sona"));
    app.registry().get<PosProvider>().setSelectedCustomer(std::nullopt);
    receipt = checkOut(*pos);
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->receipt().sale.placeOfSupplyStateCode, QStringLiteral("29"));
    EXPECT_EQ(receipt->receipt().sale.placeOfSupplyStateName, QStringLiteral("Karnataka"));
    EXPECT_EQ(receipt->receipt().placeOfSupply, QStringLiteral("29 - Karnataka"));
    closeReceipt(app, *receipt);

    // A bill from a Karnataka supplier is booked intra-state.
    const Supplier supplier = PurchaseFixture::supplier(QStringLiteral("Hubli Mills"), QStringLiteral("29"),
                                                        QStringLiteral("29AABCU9603R1ZJ"));
    const Product rice = ProductRepository().getAll(std::nullopt, QString()).value(0);
    PurchaseFixture::cashBill(*supplier.id, {PurchaseFixture::intoBatch(rice, rice.batches.first(), 10, 80)});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM purchases WHERE supply_type = 'INTRA_STATE'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM purchase_items WHERE igst_amount > 0")), 0);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM purchase_items WHERE cgst_amount > 0")), 0);

    // The settings' system section names the registration, read-only.
    SettingsSystemInfoSection info;
    info.show();
    info.resize(700, info.heightForWidth(700) > 0 ? info.heightForWidth(700) : info.sizeHint().height());
    settle();
    EXPECT_EQ(info.registrationLabel()->text(),
              QStringLiteral("Kaveri Stores\nGSTIN: 29AAGCS1234K1Z7\nState: 29 - Karnataka"));
    shoot(info, QStringLiteral("first_day_settings_registration"));
}

// Registered without a GSTIN (a trade licence number instead): no registration comes down, so the POS
// and the purchase form say so and how to fetch it, and the bill is not headed as a tax invoice.
TEST_F(FirstDayTest, WithoutARegistrationTheTillSaysSoAndTheBillIsNoTaxInvoice) {
    RetailerApp app;
    registerStore(app, QStringLiteral("KA-BLR-TL-2024-00123"));
    ASSERT_TRUE(waitFor(firstSyncDone)) << FirstSync::instance().message().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gst_registrations")), 0);

    addProduct(app, QStringLiteral("Sona Masoori Rice"), QStringLiteral("RICE-1"));
    PosPage* pos = openPos(app);
    ASSERT_NE(pos, nullptr);
    GstRegistrationNotice* notice = shown<GstRegistrationNotice>(*pos);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->textLabel()->text().contains(
        QStringLiteral("Settings → Cloud Synchronization → Pull from Cloud")));
    addToCart(*pos, QStringLiteral("sona"));
    shoot(*shown<AppShell>(app), QStringLiteral("first_day_pos_without_registration"));
    app.registry().get<SettingsProvider>().setSidebarOpen(false);
    app.resize(700, 768);
    QTest::qWait(100);
    EXPECT_NE(shown<GstRegistrationNotice>(*pos), nullptr);
    shoot(*shown<AppShell>(app), QStringLiteral("first_day_pos_without_registration_narrow"));
    app.resize(1366, 768);
    settle();

    ReceiptDialog* receipt = checkOut(*pos);
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->windowTitle(), ReceiptDialog::cashMemoTitle);
    shoot(*receipt, QStringLiteral("first_day_receipt_unregistered"));
    for (const auto paper : {ReceiptDocument::Paper::Roll80mm, ReceiptDocument::Paper::A4}) {
        const QString text = printed(*receipt, paper, QStringLiteral("first_day_receipt_unregistered"));
        EXPECT_FALSE(text.contains(QStringLiteral("TAX INVOICE"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("CASH MEMO"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Not a tax invoice"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Place of Supply"))) << text.toStdString();
    }
    closeReceipt(app, *receipt);

    // The purchase form says the same; the settings name no registration.
    PurchaseFormDialog purchase(app.registry().get<SupplierProvider>(), app.registry().get<ProductProvider>(),
                                QStringLiteral("₹"));
    purchase.show();
    settle();
    EXPECT_NE(shown<GstRegistrationNotice>(purchase), nullptr);
    shoot(purchase, QStringLiteral("first_day_purchase_without_registration"));
    purchase.close();
    SettingsSystemInfoSection info;
    info.show();
    info.resize(700, info.heightForWidth(700) > 0 ? info.heightForWidth(700) : info.sizeHint().height());
    settle();
    EXPECT_TRUE(info.registrationLabel()->text().startsWith(
        QStringLiteral("No GST registration on this computer yet.")));
    shoot(info, QStringLiteral("first_day_settings_without_registration"));
}

// A restored session into a file that never synchronised (a new file on this computer), with the
// cloud out of reach: nothing waits, the dashboard says the shop's data could not be fetched yet and
// how it will be, and the till works. Once the cloud is back, the pull the line points to fetches the
// registration and the line and the POS notice go.
TEST_F(FirstDayTest, AFirstPullThatCannotReachTheCloudIsShownAndBlocksNothing) {
    {
        RetailerApp app;
        registerStore(app, kGstin);
        ASSERT_TRUE(waitFor(firstSyncDone)) << FirstSync::instance().message().toStdString();
    }
    // The program closed with the session kept; its file goes, and with it every trace of a sync.
    const QString file = DatabaseConnection::getDatabaseFilePath();
    for (const QString& key : {SyncService::lastSyncKey, SyncService::lastPullKey, SyncService::lastPushKey})
        preferences.remove(SyncService::instance()._scopedKey(key));
    AppDatabase::instance().close();
    ASSERT_TRUE(QFile::remove(file));
    // The cloud out of reach: nothing listens at the address the program is given.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    preferences.setString(ApiClient::baseUrlKey,
                          QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort()));
    probe.close();

    RetailerApp app;
    app.resize(1366, 768);
    app.show();
    ASSERT_TRUE(waitFor([&] { return shown<AppShell>(app) != nullptr; }));
    ASSERT_TRUE(waitFor([] { return FirstSync::instance().state() == FirstSync::State::failed; }))
        << FirstSync::instance().message().toStdString();
    settle();
    FirstSyncLine* line = shown<FirstSyncLine>(app);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->textLabel()->text().startsWith(
        QStringLiteral("Your shop's data could not be fetched from the cloud yet")));
    EXPECT_TRUE(line->textLabel()->text().contains(
        QStringLiteral("Settings → Cloud Synchronization → Pull from Cloud")));
    shoot(app, QStringLiteral("first_day_dashboard_offline"));
    PosPage* pos = openPos(app);
    ASSERT_NE(pos, nullptr);
    EXPECT_NE(shown<GstRegistrationNotice>(*pos), nullptr);

    preferences.setString(ApiClient::baseUrlKey, devcloud.baseUrl());
    app.registry().get<NavigationProvider>().navigateTo(QStringLiteral("/settings"));
    settle();
    auto* settings = qobject_cast<SettingsPage*>(shown<AppShell>(app)->currentPage());
    ASSERT_NE(settings, nullptr);
    SettingsNavEntry* syncEntry = settings->entry(SettingsTabId::sync);
    QTest::mouseClick(syncEntry, Qt::LeftButton, {}, syncEntry->rect().center());
    settle();
    auto* section = shown<SettingsSyncSection>(app);
    ASSERT_NE(section, nullptr);
    QTest::mouseClick(section->pullButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return FirstSync::instance().state() == FirstSync::State::idle; }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gst_registrations WHERE gstin = '") + kGstin +
                    QStringLiteral("'")),
              1);
    EXPECT_EQ(shown<FirstSyncLine>(app), nullptr);
    pos = openPos(app);
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(shown<GstRegistrationNotice>(*pos), nullptr);
    app.registry().get<NavigationProvider>().navigateTo(QStringLiteral("/"));
    settle();
    ASSERT_NE(qobject_cast<DashboardPage*>(shown<AppShell>(app)->currentPage()), nullptr);
    EXPECT_EQ(shown<FirstSyncLine>(app), nullptr);
}

// A second till signing in to the business shows the business's products, their stock and its
// customers without a pull pressed: its first pull runs by itself, and the dashboard says so meanwhile.
TEST_F(FirstDayTest, ASecondTillSigningInShowsTheProductsWithoutAPull) {
    SyncDevice first(devcloud.baseUrl());
    ASSERT_TRUE(first.registerStore(email, QStringLiteral("Kaveri Stores")).success);
    NewProduct product;
    product.name = QStringLiteral("Filter Coffee");
    product.sku = QStringLiteral("COF-1");
    product.sellingPrice = 250;
    product.openingStock = 12;
    product.batchNumber = QStringLiteral("C1");
    ProductRepository().createProduct(product);
    PartyFields buyer;
    buyer.name = QStringLiteral("Mysore Traders");
    buyer.phone = QStringLiteral("9845012345");
    CustomerRepository().create(buyer);
    ASSERT_TRUE(QCoro::waitFor(SyncService::instance().pushToCloud()).success);

    // This computer: the fixture's own folders and preferences, nothing of the first till.
    AppDatabase::instance().close();
    Platform::setFolders(&folders);
    Platform::setPreferences(&preferences);
    SessionService::instance().clearActiveSession();
    RetailerApp app;
    app.resize(1366, 768);
    app.show();
    ASSERT_TRUE(waitFor([&] { return shown<LoginPage>(app) != nullptr; }));
    // The cloud is held still once the first pull begins, so the dashboard can be seen saying so.
    const QMetaObject::Connection hold = QObject::connect(&FirstSync::instance(), &FirstSync::changed, [&] {
        if (FirstSync::instance().state() == FirstSync::State::running)
            devcloud.pause();
    });
    LoginPage* login = shown<LoginPage>(app);
    type(login->emailField(), email);
    type(login->passwordField(), SyncDevice::password);
    QTest::mouseClick(login->signInButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return shown<FirstSyncLine>(app) != nullptr; }));
    QObject::disconnect(hold);
    EXPECT_EQ(shown<FirstSyncLine>(app)->textLabel()->text(), FirstSync::runningText);
    EXPECT_EQ(FirstSync::runningText, QStringLiteral("Fetching your shop's data from the cloud…"));
    QTest::qWait(50);
    shoot(app, QStringLiteral("first_day_dashboard_fetching"));
    devcloud.resume();

    ProductProvider& products = app.registry().get<ProductProvider>();
    ASSERT_TRUE(waitFor([&] { return products.products().size() == 1; }))
        << FirstSync::instance().message().toStdString();
    EXPECT_EQ(products.products().first().name, QStringLiteral("Filter Coffee"));
    EXPECT_EQ(products.products().first().totalStock(), 12);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers WHERE name = 'Mysore Traders'")), 1);
    ASSERT_TRUE(waitFor([&] { return shown<FirstSyncLine>(app) == nullptr; }));
    PosPage* pos = openPos(app);
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(products.tableModel()->rowCount(), 1);
}
