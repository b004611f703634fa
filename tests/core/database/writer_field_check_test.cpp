/*
 * Feeds senseless numbers to the writers of the repositories, one field at a time, and expects the
 * exact refusal text and an unchanged database file. A table of entries ties each field to a
 * function that performs a complete write with that one number replaced, and the field's kind
 * selects the bad values to try. Where an entry has a reader, a good value is then written and
 * must come back exactly. The entries share one business file within the test, so later ones run
 * on what earlier good writes left behind. Two further tests cover a file with no active GST rates
 * and text that is not valid Unicode.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/models/user_session.h"
#include "core/services/session_service.h"
#include "features/dues/data/dues_repository.h"
#include "features/inventory/data/inventory_repository.h"
#include "features/inventory/data/stock_adjustment.h"
#include "features/ledger/data/ledger_repository.h"
#include "features/partnership/data/partner_repository.h"
#include "features/pos/data/pos_repository.h"
#include "features/product/data/batch_repository.h"
#include "features/product/data/new_batch.h"
#include "features/product/data/product_edit.h"
#include "features/product/data/product_repository.h"
#include "features/purchase/data/new_purchase.h"
#include "features/purchase/data/purchase_repository.h"
#include "features/sales/data/sales_repository.h"
#include "support/catalogue_fixture.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"
#include "support/return_fixture.h"
#include "support/sale_fixture.h"

#include <QDateTime>
#include <QFile>

#include <functional>
#include <limits>

namespace {
// NaN equals nothing, not even itself, so a cell read back as NaN can never satisfy the equality
// check on a good value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// What a field holds, and so which values it refuses.
enum class Kind { amount, quantity, stockLevel, percent, gstRate, number };

// The label is also the key that ownWords and skipped are searched by, so it must be spelled the
// same there; an entry under another spelling simply never matches.
struct BadValue {
    const char* label;
    double value;
    // The rule's words after the field's name.
    QString rule;
};

const QString kNotANumber = QStringLiteral("must be a number.");
// Compared word for word, so this list has to follow the active rates of a new business file,
// including their order and their decimals.
const QString kSlabs = QStringLiteral(
    "must be one of the GST rates of this business: 0.0%, 0.25%, 3.0%, 5.0%, 12.0%, 18.0%, 28.0%.");

// NaN and both infinities go in first for each kind; the switch adds the finite values that break
// that kind's range.
QList<BadValue> badValues(Kind kind) {
    QList<BadValue> values{
        {"NaN", kNaN, kNotANumber}, {"infinity", kInf, kNotANumber}, {"-infinity", -kInf, kNotANumber}};
    switch (kind) {
    // Zero is not listed because it is a valid amount: several entries below store 0 as their good
    // value. 1e300 is finite, so it has to be stopped by the upper limit and not by the number
    // check.
    case Kind::amount:
        values.append({{"negative", -5, "must not be negative."},
                       {"huge", 1e300, "must not be more than 100000000000.00."}});
        break;
    // "int max" is above the limit of 1000000000 yet still fits an int, so it tests the upper
    // limit even for the checkout quantity, where 1e300 cannot be converted.
    case Kind::quantity:
        values.append({{"zero", 0, "must be greater than 0."},
                       {"negative", -5, "must be greater than 0."},
                       {"int max", 2147483647, "must not be more than 1000000000.0."},
                       {"huge", 1e300, "must not be more than 1000000000.0."}});
        break;
    // Differs from quantity in that zero is allowed: an opening stock of 0 is one of the good
    // values.
    case Kind::stockLevel:
        values.append({{"negative", -5, "must not be negative."},
                       {"huge", 1e300, "must not be more than 1000000000.0."}});
        break;
    case Kind::percent:
        values.append(
            {{"negative", -5, "must not be negative."}, {"above 100", 150, "must not be more than 100.0%."}});
        break;
    // 7 lies within 0 to 100 but between the 5 and 12 slabs, so a plain range check would let it
    // through.
    case Kind::gstRate:
        values.append({{"negative", -5, kSlabs}, {"150 %", 150, kSlabs}, {"between slabs", 7, kSlabs}});
        break;
    // Only being finite is tested for this kind; no range is expected of it.
    case Kind::number:
        break;
    }
    return values;
}

// One number of one writer.
struct Field {
    // An entry may stop after write. It then has no reader, so the test tries only its bad values
    // and never uses the 0 left in valid.
    Field(const QString& writer, const QString& name, Kind kind, std::function<void(double)> write,
          double valid = 0, std::function<double()> stored = {}, QHash<QString, QString> ownWords = {},
          QStringList skipped = {})
        : writer(writer), name(name), kind(kind), write(std::move(write)), valid(valid),
          stored(std::move(stored)), ownWords(std::move(ownWords)), skipped(std::move(skipped)) {}

    // Appears only in the failure trace, while name is also the start of the expected sentence.
    QString writer;
    // The field as its sentence names it.
    QString name;
    Kind kind;
    // Performs one whole write with this number put in and the other inputs left acceptable, so a
    // refusal can be traced to this field.
    std::function<void(double)> write;
    // A value the writer takes, and the stored cell it must land in exactly; no reader means the
    // valid path is covered by the writer's own tests.
    double valid = 0;
    std::function<double()> stored;
    // Bad values an earlier check of the writer already refuses in its own words: label -> text.
    QHash<QString, QString> ownWords;
    // Labels left out (an int field cannot hold NaN).
    QStringList skipped;
};

class WriterFieldCheckTest : public PlatformFixture {
protected:
    // The session is saved and the business chosen before the fixtures add their rows, since db()
    // later reads from whichever business file is current. The sale and the bill made at the end
    // are what the return and due payment entries work against.
    void SetUp() override {
        PlatformFixture::SetUp();
        // A fixed time keeps the run independent of the real date; the journal voucher below is
        // dated the same day.
        clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        // Partner transfers need a signed-in business; every other writer works in its file the same.
        const QJsonObject user{{"id", 1}, {"business_id", 7}, {"business", QJsonObject{{"name", "Shop 7"}}}};
        SessionService::instance().saveActiveSession(UserSession::fromLoginPayload("token", user));
        AppDatabase::instance().switchBusiness(QStringLiteral("7"));
        rice = CatalogueFixture::product(QStringLiteral("RICE"), 100, 100, 18);
        supplier = *PurchaseFixture::supplier(QStringLiteral("Gupta Traders")).id;
        customer = *PurchaseFixture::customer(QStringLiteral("Asha")).id;
        sale = SaleFixture::creditSale({PosCartItem{rice, rice.batches.first(), 5}}, customer);
        purchase = *PurchaseFixture::creditBill(
                        supplier, {PurchaseFixture::intoBatch(rice, rice.batches.first(), 5, 80)})
                        .id;
    }

    std::shared_ptr<SqlConnection> db() { return AppDatabase::instance().database(); }

    // Reads the file directly and not through the connection, so it sees what has reached the
    // file. Comparing bytes also needs no list of tables to watch.
    QByteArray fileBytes() {
        QFile file(db()->path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Reads the newest row by rowid, so it must be called right after the write and before
    // anything else inserts into that table. Column and table names cannot be bound as parameters,
    // hence they are put into the text; pass only fixed names.
    double last(const QString& column, const QString& table) {
        return db()
            ->queryValue(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid DESC LIMIT 1").arg(column, table))
            .toDouble(kNaN);
    }

    // The counter gives each draft its own text, NEW-1, then another number on the next call, so a
    // second product in the same test does not repeat the first. The rate of 5 is one of the
    // accepted slabs.
    NewProduct newProduct() {
        NewProduct input = CatalogueFixture::draft(QStringLiteral("NEW-%1").arg(++serial));
        input.gstRate = 5;
        return input;
    }

    // Starts from rice as SetUp left it, so each edit also puts the other fields back to those
    // values. The initialiser is positional: a field added to or moved within ProductEdit shifts
    // the values here.
    ProductEdit riceEdit() {
        const ProductBatch& batch = rice.batches.first();
        return ProductEdit{{rice.name,
                            rice.sku,
                            {},
                            {},
                            {},
                            {},
                            rice.taxCategory,
                            18,
                            0,
                            batch.sellingPrice,
                            batch.costPrice,
                            std::nullopt},
                           *rice.id};
    }

    // Holds acceptable numbers throughout, so only the one a setter replaces can cause a refusal.
    NewBatch newBatch() {
        NewBatch input;
        input.productId = *rice.id;
        input.batchNumber = QStringLiteral("B-%1").arg(++serial);
        input.sellingPrice = 100;
        input.costPrice = 80;
        input.openingStock = 3;
        input.gstRate = 18;
        return input;
    }

    PosCartItem cartLine() { return PosCartItem{rice, rice.batches.first(), 1}; }

    // With paid left at 1e6, the entries that vary price, rates or quantity do not have to work
    // out a total first.
    void sell(const PosCartItem& line, double discount = 0, double paid = 1e6) {
        PosRepository().submitSale({line}, "INR", "₹", std::nullopt, "cash", discount, paid);
    }

    // Each line brings a new batch number, so a purchase adds a batch row and the newest batch is
    // the one to read back.
    PurchaseDraftItem billLine() {
        return PurchaseFixture::newBatch(rice, QStringLiteral("P-%1").arg(++serial), 2, 80);
    }

    void buy(const PurchaseDraftItem& line, std::optional<double> paid = std::nullopt) {
        PurchaseRepository().createPurchase(NewPurchase{supplier, {line}, "cash", "₹", paid, std::nullopt});
    }

    // Both prices are optional: the quantity entry sends neither, and the suggested price entry
    // sends a cost of 80 with it.
    void transfer(double quantity, std::optional<double> cost = std::nullopt,
                  std::optional<double> price = std::nullopt) {
        PartnerRepository().initiateTransfer(42, "Shop 42", std::nullopt, *rice.batches.first().id, quantity,
                                             cost, price);
    }

    // Building the table writes nothing. The entries only hold functions, which capture this and
    // act on the database as it stands when the test calls them, so the fixture must outlive the
    // list.
    QList<Field> fields() {
        // Turns a setter for one field into a complete write. The setter is captured by value
        // because the parameter is gone once this returns, and a new draft is built per call so
        // that no bad value is carried into the next attempt.
        const auto product = [this](std::function<void(NewProduct&, double)> set) {
            return [this, set](double v) {
                NewProduct input = newProduct();
                set(input, v);
                ProductRepository().createProduct(input);
            };
        };
        // Same pattern, but it changes an existing product, so its results are read by batch id
        // and not from the newest row.
        const auto edit = [this](std::function<void(ProductEdit&, double)> set) {
            return [this, set](double v) {
                ProductEdit input = riceEdit();
                set(input, v);
                ProductRepository().updateProduct(input);
            };
        };
        const auto batch = [this](std::function<void(NewBatch&, double)> set) {
            return [this, set](double v) {
                NewBatch input = newBatch();
                set(input, v);
                BatchRepository().addBatch(input);
            };
        };
        // The line is rebuilt for each call, so a price or rate set for one attempt does not reach
        // the next.
        const auto cart = [this](std::function<void(PosCartItem&, double)> set) {
            return [this, set](double v) {
                PosCartItem line = cartLine();
                set(line, v);
                sell(line);
            };
        };
        const auto bill = [this](std::function<void(PurchaseDraftItem&, double)> set) {
            return [this, set](double v) {
                PurchaseDraftItem line = billLine();
                set(line, v);
                buy(line);
            };
        };
        // The quantity is stored without a sign: "out" with 2.5 must read back as 2.5, not -2.5.
        // The oversized quantities must be refused by the general limit, so that check has to come
        // before any comparison with the stock.
        const auto adjust = [this](const QString& direction) {
            return [direction, this](double v) {
                InventoryRepository().recordAdjustment(
                    StockAdjustment{*rice.id, *rice.batches.first().id, direction, v, std::nullopt});
            };
        };
        // The amount is read back from the credit column of the newest ledger entry, which works
        // only while the voucher's credit line is the last one written.
        const auto journal = [](double v) {
            LedgerRepository().recordJournalVoucher(
                JournalVoucher{"2026-03-15", "", "Cash Account", "Capital Account", "Float", v}, "₹");
        };
        // Taken from the repository itself, so a change of wording there needs no change here.
        const QString voucherAmount = LedgerRepository::amountRefusal;
        // Keeps the bare pointer, which is fine for the string literals passed in, as they last
        // for the whole program; a temporary string's buffer would not. It suits writers that add
        // a batch row.
        const auto batchCell = [this](const char* column) {
            return [this, column] { return last(column, "product_batches"); };
        };
        const auto productCell = [this](const char* column) {
            return [this, column] { return last(column, "products"); };
        };
        // Looks the batch up by id because an edit updates an old row, and by then the create
        // entries have added newer batches.
        const auto riceCell = [this](const char* column) {
            return [this, column] {
                return db()
                    ->queryValue(QStringLiteral("SELECT %1 FROM product_batches WHERE id = ?").arg(column),
                                 {*rice.batches.first().id})
                    .toDouble(kNaN);
            };
        };
        // Checkout answers a zero or negative quantity as if the cart held no items, so those two
        // labels expect this text in place of the quantity rule.
        const QString noItems = PosRepository::noItemsMessage;
        // Needed only for NaN and -infinity. For zero and negative the general rule already gives
        // this same sentence: "Return quantity" followed by "must be greater than 0."
        const QString returnNotPositive = QStringLiteral("Return quantity must be greater than 0.");
        const QString costNegative = QStringLiteral("The unit cost of \"Product RICE\" cannot be negative.");
        // Checkout and purchase name the product within the field, so a full sentence reads: The
        // quantity of "Product RICE" must not be more than 1000000000.0.
        const QString ofRice = QStringLiteral(" of \"Product RICE\"");
        // Replaces the general wording for negative, NaN and -infinity. Plain infinity is greater
        // than 0, so it is expected to pass this check and meet the "must be a number." rule.
        const QString settleNotPositive =
            QStringLiteral("Invalid argument(s): Settlement amount must be greater than 0");
        const QString payNotPositive =
            QStringLiteral("Invalid argument(s): Payment amount must be greater than 0");
        const QString transferNotPositive = QStringLiteral("Transfer quantity must be greater than zero.");
        // Says "above 0" where the general rule says "greater than 0", so zero and negative need
        // their own entry too.
        const QString billQuantity = QStringLiteral("The quantity of \"Product RICE\" must be above 0.");

        // Each entry gives writer, field, kind and write, then optionally a good value, its
        // reader, special wordings and skipped labels. Entries run from top to bottom on one file,
        // and their good writes stay, so adding or moving one changes the stock that later ones
        // find. The checkout quantity skips NaN, the infinities and 1e300 because converting a
        // double that does not fit an int is undefined in C++.
        return {
            {"create product", "Selling price", Kind::amount,
             product([](NewProduct& p, double v) { p.sellingPrice = v; }), 0, batchCell("selling_price")},
            {"create product", "Cost price", Kind::amount,
             product([](NewProduct& p, double v) { p.costPrice = v; }), 12.34, batchCell("cost_price")},
            {"create product", "MRP", Kind::amount, product([](NewProduct& p, double v) { p.mrp = v; }), 120,
             batchCell("mrp")},
            {"create product", "GST rate", Kind::gstRate,
             product([](NewProduct& p, double v) { p.gstRate = v; }), 0.25, productCell("gst_rate")},
            {"create product", "Cess rate", Kind::percent,
             product([](NewProduct& p, double v) { p.cessRate = v; }), 12.5, productCell("cess_rate")},
            {"create product", "Opening stock", Kind::stockLevel,
             product([](NewProduct& p, double v) { p.openingStock = v; }), 0, batchCell("current_stock")},
            {"create product", "Reorder level", Kind::stockLevel,
             product([](NewProduct& p, double v) { p.reorderLevel = v; }), 7.5, batchCell("reorder_level")},
            {"edit product", "Selling price", Kind::amount,
             edit([](ProductEdit& p, double v) { p.sellingPrice = v; }), 99.99, riceCell("selling_price")},
            {"edit product", "Cost price", Kind::amount,
             edit([](ProductEdit& p, double v) { p.costPrice = v; })},
            {"edit product", "MRP", Kind::amount, edit([](ProductEdit& p, double v) { p.mrp = v; })},
            {"edit product", "GST rate", Kind::gstRate, edit([](ProductEdit& p, double v) { p.gstRate = v; }),
             28, riceCell("gst_rate")},
            {"edit product", "Cess rate", Kind::percent,
             edit([](ProductEdit& p, double v) { p.cessRate = v; })},
            {"add batch", "Selling price", Kind::amount,
             batch([](NewBatch& b, double v) { b.sellingPrice = v; }), 250, batchCell("selling_price")},
            {"add batch", "Cost price", Kind::amount, batch([](NewBatch& b, double v) { b.costPrice = v; })},
            {"add batch", "MRP", Kind::amount, batch([](NewBatch& b, double v) { b.mrp = v; })},
            {"add batch", "Opening stock", Kind::stockLevel,
             batch([](NewBatch& b, double v) { b.openingStock = v; }), 1e9, batchCell("opening_stock")},
            {"add batch", "GST rate", Kind::gstRate, batch([](NewBatch& b, double v) { b.gstRate = v; })},
            {"add batch", "Cess rate", Kind::percent, batch([](NewBatch& b, double v) { b.cessRate = v; }),
             100, batchCell("cess_rate")},
            {"adjust in", "Adjustment quantity", Kind::quantity, adjust("in"), 4,
             [this] { return last("quantity", "inventory_movements"); }},
            {"adjust out", "Adjustment quantity", Kind::quantity, adjust("out"), 2.5,
             [this] { return last("quantity", "inventory_movements"); }},
            {"checkout",
             "The quantity" + ofRice,
             Kind::quantity,
             cart([](PosCartItem& l, double v) { l.quantity = static_cast<int>(v); }),
             3,
             [this] { return last("quantity", "sale_items"); },
             {{"zero", noItems}, {"negative", noItems}},
             {"NaN", "infinity", "-infinity", "huge"}},
            {"checkout", "The selling price" + ofRice, Kind::amount,
             cart([](PosCartItem& l, double v) { l.batch.sellingPrice = v; }), 0,
             [this] { return last("unit_price", "sale_items"); }},
            {"checkout", "The cost price" + ofRice, Kind::amount,
             cart([](PosCartItem& l, double v) { l.batch.costPrice = v; })},
            {"checkout", "The GST rate" + ofRice, Kind::percent,
             cart([](PosCartItem& l, double v) { l.product.gstRate = v; })},
            {"checkout", "The cess rate" + ofRice, Kind::percent,
             cart([](PosCartItem& l, double v) { l.product.cessRate = v; })},
            {"checkout", "Discount", Kind::amount, [this](double v) { sell(cartLine(), v); }, 10,
             [this] { return last("discount_value", "sales"); }},
            {"checkout", "Paid amount", Kind::number, [this](double v) { sell(cartLine(), 0, v); }, 50,
             [this] { return last("paid_amount", "sales"); }},
            {"return",
             "Return quantity",
             Kind::quantity,
             [this](double v) {
                 // The sale from SetUp has 5 units on this line, so the good value of 2 fits. The
                 // values over the limit must still get the general limit's text and not one about
                 // the units sold.
                 SalesRepository().processSalesReturn(
                     {ReturnFixture::line(ReturnFixture::itemsOf(sale).first(), v)}, std::nullopt, *sale.id);
             },
             2,
             [this] { return last("quantity", "sales_return_items"); },
             {{"NaN", returnNotPositive}, {"-infinity", returnNotPositive}}},
            {"purchase",
             "The quantity" + ofRice,
             Kind::quantity,
             bill([](PurchaseDraftItem& l, double v) { l.quantity = v; }),
             1000,
             [this] { return last("quantity", "purchase_items"); },
             {{"zero", billQuantity},
              {"negative", billQuantity},
              {"NaN", billQuantity},
              {"-infinity", billQuantity}}},
            {"purchase",
             "The unit cost" + ofRice,
             Kind::amount,
             bill([](PurchaseDraftItem& l, double v) { l.unitCost = v; }),
             0,
             [this] { return last("unit_price", "purchase_items"); },
             {{"negative", costNegative}, {"NaN", costNegative}, {"-infinity", costNegative}}},
            {"purchase", "The selling price" + ofRice, Kind::amount,
             bill([](PurchaseDraftItem& l, double v) { l.sellingPrice = v; }), 140,
             batchCell("selling_price")},
            {"purchase", "The discount" + ofRice, Kind::amount,
             bill([](PurchaseDraftItem& l, double v) { l.discountValue = v; })},
            {"purchase", "The GST rate" + ofRice, Kind::gstRate,
             bill([](PurchaseDraftItem& l, double v) { l.gstRate = v; }), 12,
             [this] { return last("gst_rate", "purchase_items"); }},
            {"purchase", "The cess rate" + ofRice, Kind::percent,
             bill([](PurchaseDraftItem& l, double v) { l.cessRate = v; })},
            {"purchase", "Paid amount", Kind::number, [this](double v) { buy(billLine(), v); }},
            {"customer due",
             "Settlement amount",
             Kind::amount,
             [this](double v) { DuesRepository().recordCustomerDuePayment(*sale.id, v, "cash"); },
             0,
             {},
             {{"negative", settleNotPositive}, {"NaN", settleNotPositive}, {"-infinity", settleNotPositive}}},
            {"supplier due",
             "Payment amount",
             Kind::amount,
             [this](double v) { DuesRepository().recordSupplierDuePayment(purchase, v, "cash"); },
             0,
             {},
             {{"negative", payNotPositive}, {"NaN", payNotPositive}, {"-infinity", payNotPositive}}},
            {"journal voucher",
             "Amount",
             Kind::amount,
             journal,
             5e10,
             [this] { return last("credit", "ledger_entries"); },
             {{"negative", voucherAmount},
              {"NaN", voucherAmount},
              {"infinity", voucherAmount},
              {"-infinity", voucherAmount}}},
            {"send transfer",
             "Transfer quantity",
             Kind::quantity,
             [this](double v) { transfer(v); },
             1.5,
             [this] { return last("quantity", "partner_transfers"); },
             {{"zero", transferNotPositive},
              {"negative", transferNotPositive},
              {"NaN", transferNotPositive},
              {"-infinity", transferNotPositive}}},
            {"send transfer", "Transfer cost price", Kind::amount, [this](double v) { transfer(1, v); }, 0,
             [this] { return last("transfer_cost_price", "partner_transfers"); }},
            {"send transfer", "Suggested selling price", Kind::amount,
             [this](double v) { transfer(1, 80, v); }, 95,
             [this] { return last("suggested_selling_price", "partner_transfers"); }},
            // The receiver's answer is checked before the transfer is even looked up.
            {"accept transfer", "Cost price", Kind::amount,
             [](double v) { PartnerRepository().acceptTransfer("T-1", v, 100); }},
            {"accept transfer", "Selling price", Kind::amount,
             [](double v) { PartnerRepository().acceptTransfer("T-1", 80, v); }},
        };
    }

    // A copy from SetUp that is not refreshed after later writes; its ids stay right, but its
    // prices and rates may no longer match the file.
    Product rice;
    QString supplier;
    QString customer;
    Sale sale;
    QString purchase;
    // Shared by the product, batch and bill builders and raised on each call, even when the write
    // is then refused, so numbers do not repeat within a test.
    int serial = 0;
};

TEST_F(WriterFieldCheckTest, EveryWriterRefusesSenselessNumbersBeforeWritingAndStoresGoodOnesExactly) {
    for (const Field& field : fields()) {
        for (const BadValue& bad : badValues(field.kind)) {
            if (field.skipped.contains(QString::fromLatin1(bad.label)))
                continue;
            // The whole table runs in one test, so without this trace a failure would not say
            // which field and value caused it.
            SCOPED_TRACE(QStringLiteral("%1, %2, %3").arg(field.writer, field.name, bad.label).toStdString());
            // The writer's own wording wins if the label has one; otherwise the sentence is joined
            // from parts, such as "Cess rate" and "must not be more than 100.0%."
            const QString expected = field.ownWords.value(QString::fromLatin1(bad.label),
                                                          field.name + QLatin1Char(' ') + bad.rule);
            // Taken afresh for each bad value, because the good writes of earlier entries have
            // changed the file.
            const QByteArray before = fileBytes();
            try {
                field.write(bad.value);
                // Records the failure without stopping, so the rest of the table is still tried.
                ADD_FAILURE() << "written";
            } catch (const std::exception& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), expected);
            }
            // The right message is not enough: a writer that stored part of its rows before
            // refusing would be caught here.
            EXPECT_EQ(fileBytes(), before);
        }
        if (field.stored) {
            SCOPED_TRACE(QStringLiteral("%1, %2, valid").arg(field.writer, field.name).toStdString());
            field.write(field.valid);
            // Compared exactly and not within a tolerance. SQLite keeps a REAL as an 8-byte
            // double, so 12.34 must return as the same value, and any rounding on the way shows
            // up.
            EXPECT_EQ(field.stored(), field.valid);
        }
    }
}

TEST_F(WriterFieldCheckTest, AFileWithoutGstRatesTakesAnyRateFromZeroToAHundred) {
    // With no active rate there is no slab to match, so the rule falls back to 0 to 100. The 7
    // accepted below is the value refused as "between slabs" in the table test.
    db()->execute(QStringLiteral("UPDATE gst_tax_rates SET is_active = 0"));
    NewProduct input = newProduct();
    input.gstRate = 7;
    EXPECT_DOUBLE_EQ(ProductRepository().createProduct(input).gstRate, 7);
    // Takes a new draft because the first one has already been stored under its own number.
    input = newProduct();
    input.gstRate = 150;
    try {
        ProductRepository().createProduct(input);
        ADD_FAILURE() << "written";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "GST rate must not be more than 100.0%.");
    }
}
// A lone surrogate cannot be stored as UTF-8; the file and the outbox must still hold the same text.
TEST_F(WriterFieldCheckTest, TypedTextWithALoneSurrogateIsStoredAndSentAlike) {
    NewProduct input = newProduct();
    // U+D800 is the first half of a surrogate pair with no second half after it; the emoji that
    // follows is a proper pair and must survive.
    input.name = QStringLiteral("Tea ") + QChar(0xD800) + QStringLiteral(" \U0001F375");
    const Product product = ProductRepository().createProduct(input);
    const QString stored =
        db()->queryValue(QStringLiteral("SELECT name FROM products WHERE id = ?"), {*product.id}).toText();
    // The lone half becomes one replacement character, and the text around it is kept.
    EXPECT_EQ(stored, QStringLiteral("Tea \uFFFD \U0001F375"));
    const QString payload =
        db()->queryValue(QStringLiteral("SELECT payload FROM sync_outbox WHERE row_id = ?"), {*product.id})
            .toText();
    // Searches for the key and value as compact JSON, with no space after the colon.
    EXPECT_TRUE(payload.contains(QStringLiteral("\"name\":\"") + stored + QLatin1Char('"')))
        << payload.toStdString();
    // The returned product must carry the stored text and not the typed one, or the caller would
    // hold a name that differs from the file.
    EXPECT_EQ(product.name, stored);
}
} // namespace
