/*
 * Drives a point-of-sale bill from its first cart line to the written sale, checking at each step
 * what the provider reports and what reaches the database. A test fills a provider's cart, sets
 * discount, payment and customer, then either submits the bill or parks it, and compares amounts,
 * error text and stored rows. Products come from the shared fixture, which writes them before each
 * test, while every provider is created inside its test and starts empty. Several tests watch the
 * change signal, because its count and the state seen during it are part of what is promised. The
 * last ones compare the list models, the tax preview, the stored invoice and the receipt with one
 * another.
 */
#include "features/pos/presentation/models/pos_held_sales_model.h"
#include "features/pos/presentation/providers/pos_provider.h"

#include "core/database/sql_connection.h"
#include "core/providers/business_data_hub.h"
#include "features/pos/data/sale_receipt_repository.h"
#include "pos_test_data.h"
#include "support/platform_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <functional>
#include <limits>

namespace {
// Only the id and batch number differ, so price and stock match the source batch. The copy is
// never stored, which is why the tests use it for moves inside the cart and do not check it out.
ProductBatch otherBatch(const ProductBatch& batch, const QString& id) {
    ProductBatch copy = batch;
    copy.id = id;
    copy.batchNumber = id;
    return copy;
}

// One string per line in cart order, such as "Pen/B-Penx2" for two units of batch B-Pen. Comparing
// the list therefore checks order, batch and quantity in one go.
QStringList lineSummary(const PosProvider& pos) {
    QStringList lines;
    for (const PosCartItem& item : pos.cartItems())
        lines.append(item.product.name + "/" + item.batch.batchNumber + "x" + QString::number(item.quantity));
    return lines;
}
} // namespace

// Each test gets its own freshly stored products. The members are copies taken at set-up, so a
// sale does not lower the stock they show; a test that cares about stock after a checkout has to
// ask the database.
class PosProviderTest : public PlatformFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, since the clock and the stored products below build on what
        // it prepares.
        PlatformFixture::SetUp();
        // A fixed time keeps the result independent of the day the tests run.
        clock.setNow(QDateTime(QDate(2025, 5, 10), QTime(10, 15)));
        // Untaxed prices keep the totals round: a pen is 100, a clip 20.
        pen = PosTestData::addProduct({"Pen", 0, 0, "TAXABLE", std::nullopt, 100, 60});
        clip = PosTestData::addProduct({"Clip", 0, 0, "TAXABLE", std::nullopt, 20, 10});
        // The only fixture product with tax: at 18 % one unit adds 18 to its price of 100, giving
        // 118.
        tea = PosTestData::addProduct({"Tea", 18, 0, "TAXABLE", "0902", 100, 70});
    }

    // Needs a product with at least one batch, because first() on an empty list is not allowed.
    // The products stored at set-up meet that.
    ProductBatch batchOf(const Product& p) const { return p.batches.first(); }

    Product pen;
    Product clip;
    Product tea;
};

// These are also the values a bill returns to once it is sold or parked, so later tests check a
// reset against the same defaults.
TEST_F(PosProviderTest, StartsAsAnEmptyCashBill) {
    PosProvider pos;
    EXPECT_TRUE(pos.cartItems().isEmpty());
    EXPECT_TRUE(pos.heldSales().isEmpty());
    EXPECT_EQ(pos.paymentMethod(), "cash");
    EXPECT_EQ(pos.discount(), 0.0);
    EXPECT_EQ(pos.paidAmount(), 0.0);
    EXPECT_FALSE(pos.isPartialPayment());
    EXPECT_FALSE(pos.isSubmitting());
    EXPECT_FALSE(pos.error().has_value());
    EXPECT_EQ(pos.netTotal(), 0.0);
}

// A line is identified by product and batch together: the same pair raises the quantity, while
// another batch of the same product opens a new line at the end.
TEST_F(PosProviderTest, CartKeepsOneLinePerProductAndBatch) {
    PosProvider pos;
    QSignalSpy changed(&pos, &PosProvider::changed);
    const ProductBatch second = otherBatch(batchOf(pen), "PEN-2");
    const ProductBatch third = otherBatch(batchOf(pen), "PEN-3");

    pos.addToCart(pen, batchOf(pen));
    pos.addToCart(pen, batchOf(pen));
    pos.addToCart(clip, batchOf(clip));
    pos.addToCart(pen, second);
    EXPECT_EQ(lineSummary(pos), (QStringList{"Pen/B-Penx2", "Clip/B-Clipx1", "Pen/PEN-2x1"}));
    // One signal per call, including the second pen that only raised a quantity.
    EXPECT_EQ(changed.count(), 4);

    // Switching into a batch that has a line merges into that line; into a new one keeps the place.
    pos.switchItemBatch(pen, *batchOf(pen).id, second);
    // The two units of the first batch join the one already in PEN-2, making 3. The line they came
    // from disappears, so the clip moves up to first place.
    EXPECT_EQ(lineSummary(pos), (QStringList{"Clip/B-Clipx1", "Pen/PEN-2x3"}));
    pos.switchItemBatch(pen, "PEN-2", third);
    EXPECT_EQ(lineSummary(pos), (QStringList{"Clip/B-Clipx1", "Pen/PEN-3x3"}));

    // The number is a change, not a new quantity: 3 - 2 leaves one pen, and 1 - 1 takes the clip
    // to zero, which removes its line.
    pos.updateQuantity(*pen.id, "PEN-3", -2);
    pos.updateQuantity(*clip.id, *batchOf(clip).id, -1);
    EXPECT_EQ(lineSummary(pos), (QStringList{"Pen/PEN-3x1"}));

    changed.clear();
    // A batch that is not in the cart is ignored without a signal, so listeners are not made to
    // refresh for nothing.
    pos.updateQuantity(*pen.id, "NO-SUCH-BATCH", 1);
    pos.switchItemBatch(pen, "NO-SUCH-BATCH", second);
    EXPECT_EQ(changed.count(), 0);
    pos.removeFromCart(*pen.id, "PEN-3");
    EXPECT_TRUE(pos.cartItems().isEmpty());
    EXPECT_EQ(changed.count(), 1);
}

// The refusal is reported through the return value alone: no line appears and no change is
// signalled.
TEST_F(PosProviderTest, ProductWithoutStockIsNotAdded) {
    PosProvider pos;
    QSignalSpy changed(&pos, &PosProvider::changed);
    ProductBatch empty = batchOf(pen);
    empty.currentStock = 0;

    EXPECT_FALSE(pos.addToCart(pen, empty));
    EXPECT_TRUE(pos.cartItems().isEmpty());
    EXPECT_EQ(changed.count(), 0);
    // Stock only gates the first unit; the cart sets no limit beyond it.
    ProductBatch one = batchOf(pen);
    one.currentStock = 1;
    EXPECT_TRUE(pos.addToCart(pen, one));
    EXPECT_TRUE(pos.addToCart(pen, one));
    EXPECT_EQ(lineSummary(pos), QStringList{"Pen/B-Penx2"});
}

// The paid amount has two modes. Untouched, it equals the net total through each change of the
// bill; once typed, it stays put and the rest becomes due, until the part payment is switched off
// or credit is chosen.
TEST_F(PosProviderTest, PaidFollowsTheTotalUnlessAPartPaymentIsTyped) {
    PosProvider pos;
    pos.addToCart(pen, batchOf(pen));
    EXPECT_EQ(pos.paidAmount(), 100.0);

    pos.setPaidAmount(40);
    EXPECT_TRUE(pos.isPartialPayment());
    EXPECT_EQ(pos.dueAmount(), 60.0);
    // The total rises to 120 while the typed 40 stays, so the due grows from 60 to 80.
    pos.addToCart(clip, batchOf(clip));
    EXPECT_EQ(pos.paidAmount(), 40.0);
    EXPECT_EQ(pos.dueAmount(), 80.0);
    // A discount that brings the total below the part payment pulls the payment down with it.
    pos.setDiscount(90);
    // 120 - 90 leaves 30, which is less than the 40 typed. The payment is cut to 30 but still
    // counts as a part payment, although nothing is due.
    EXPECT_EQ(pos.netTotal(), 30.0);
    EXPECT_EQ(pos.paidAmount(), 30.0);
    EXPECT_TRUE(pos.isPartialPayment());
    EXPECT_EQ(pos.dueAmount(), 0.0);

    // Negative input is taken as zero for both amounts. With the discount gone the total is 120
    // again, and a payment of zero leaves all of it due.
    pos.setDiscount(-5);
    EXPECT_EQ(pos.discount(), 0.0);
    pos.setPaidAmount(-1);
    EXPECT_EQ(pos.paidAmount(), 0.0);
    EXPECT_EQ(pos.dueAmount(), 120.0);

    // Called without an argument this ends the part payment, and the paid amount goes back to
    // following the total.
    pos.setIsPartialPayment();
    EXPECT_FALSE(pos.isPartialPayment());
    EXPECT_EQ(pos.paidAmount(), 120.0);

    pos.setPaidAmount(50);
    // Credit means nothing is paid now, so the typed 50 is dropped and the full 120 becomes due.
    pos.setPaymentMethod("credit");
    EXPECT_EQ(pos.paidAmount(), 0.0);
    EXPECT_FALSE(pos.isPartialPayment());
    EXPECT_EQ(pos.dueAmount(), 120.0);
}

// Each refusal keeps the bill as it is, writes nothing and tells the screen why.
TEST_F(PosProviderTest, CheckoutRefusalsKeepTheBill) {
    // prepare brings a new bill into the state to be refused, and error is the exact text expected
    // from the checkout.
    struct Case {
        const char* name;
        std::function<void(PosProvider&)> prepare;
        QString error;
    };
    const QList<Case> cases{
        {"empty cart", [](PosProvider&) {}, "Cannot create bill: No items selected in the bill."},
        {"credit without customer",
         [&](PosProvider& pos) {
             pos.addToCart(pen, batchOf(pen));
             pos.setPaymentMethod("credit");
         },
         "Customer selection is required for partial payment or credit sales."},
        {"part payment without customer",
         [&](PosProvider& pos) {
             pos.addToCart(pen, batchOf(pen));
             pos.setPaidAmount(40);
         },
         "Customer selection is required for partial payment or credit sales."},
        {"customer without id",
         [&](PosProvider& pos) {
             pos.addToCart(pen, batchOf(pen));
             // An id made only of blanks counts as no customer at all, even though a customer is
             // set and has a name.
             pos.setSelectedCustomer(Customer{.id = "  ", .name = "Nobody"});
             pos.setPaymentMethod("credit");
         },
         "Customer selection is required for partial payment or credit sales."},
        {"paid above the total",
         [&](PosProvider& pos) {
             pos.addToCart(pen, batchOf(pen));
             // Two paise over the total of 100, which is beyond the tolerance of one paisa that
             // the next test covers.
             pos.setPaidAmount(100.02);
         },
         "Paid amount cannot exceed total payable amount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PosProvider pos;
        c.prepare(pos);
        const QStringList before = lineSummary(pos);
        const double paid = pos.paidAmount();
        // Attached after the bill is prepared, so it counts only the signal of the refused
        // checkout, the one that lets the screen show the error.
        QSignalSpy changed(&pos, &PosProvider::changed);

        EXPECT_FALSE(pos.submitSale("INR", "₹").has_value());
        EXPECT_EQ(pos.error(), c.error);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_FALSE(pos.isSubmitting());
        EXPECT_EQ(lineSummary(pos), before);
        EXPECT_EQ(pos.paidAmount(), paid);
    }
    // Checked once after the loop, so it covers all the cases together.
    EXPECT_EQ(PosTestData::count("sales"), 0);
}

// Amounts within a paisa of the total are the total: no due is shown, no customer is asked for and
// the invoice records the total as paid.
TEST_F(PosProviderTest, PaidWithinAPaisaOfTheTotalIsAcceptedAndStoredAsTheTotal) {
    // One amount lies half a paisa above 100 and the other a fifth of a paisa below, so the
    // tolerance is tried on both sides.
    for (const double typed : {100.005, 99.998}) {
        SCOPED_TRACE(typed);
        PosProvider pos;
        pos.addToCart(pen, batchOf(pen));
        pos.setPaidAmount(typed);
        EXPECT_EQ(pos.dueAmount(), 0.0);

        const std::optional<Sale> sale = pos.submitSale("INR", "₹");
        ASSERT_TRUE(sale.has_value()) << pos.error().value_or("").toStdString();
        // Read by id because the second pass finds the first pass's sale in the table as well. The
        // row must hold 100.0 exactly, not the amount typed.
        const RowMap row =
            PosTestData::db()
                .query("SELECT paid_amount, due_amount, payment_status FROM sales WHERE id = ?", {*sale->id})
                .first();
        EXPECT_EQ(row, (RowMap{{"paid_amount", 100.0}, {"due_amount", 0.0}, {"payment_status", "paid"}}));
    }
}

// Follows a credit sale to its end: the returned sale carries the figures, the bill falls back to
// an empty cash bill and the amount owed reaches the customer's ledger account.
TEST_F(PosProviderTest, CreditSaleWithCustomerIsWrittenAndTheBillCleared) {
    const Customer customer = PosTestData::addCustomer("Asha Traders", "10");
    PosProvider pos;
    pos.addToCart(pen, batchOf(pen));
    pos.setSelectedCustomer(customer);
    pos.setPaymentMethod("credit");
    pos.setDiscount(10);
    // Records the submitting flag as a listener sees it at the moment of each signal; a plain spy
    // would only count them.
    QList<bool> submittingAtEachChange;
    QObject::connect(&pos, &PosProvider::changed, [&] { submittingAtEachChange.append(pos.isSubmitting()); });

    const std::optional<Sale> sale = pos.submitSale("INR", "₹");

    ASSERT_TRUE(sale.has_value());
    EXPECT_EQ(sale->totalAmount, 90.0);
    EXPECT_EQ(sale->paymentMethod, "credit");
    EXPECT_EQ(sale->customerNameSnapshot, "Asha Traders");
    // Two signals arrive while the checkout is running and the last one after the flag has
    // dropped, so a screen that refreshes on the signal does not stay stuck in its busy state.
    EXPECT_EQ(submittingAtEachChange, (QList<bool>{true, true, false}));
    EXPECT_TRUE(pos.cartItems().isEmpty());
    EXPECT_FALSE(pos.selectedCustomer().has_value());
    EXPECT_EQ(pos.paymentMethod(), "cash");
    EXPECT_EQ(pos.discount(), 0.0);
    // Nothing was paid, so the customer owes the whole 100 - 10 = 90.
    EXPECT_EQ(PosTestData::rows("ledger_entries", {"account", "debit"}),
              (QList<RowMap>{{{"account", "Customer Accounts"}, {"debit", 90.0}}}));
}

// A checkout that gets past the bill's own checks but fails while being written must leave the
// entries as they were, so the cashier can correct the cause and submit again.
TEST_F(PosProviderTest, FailedCheckoutKeepsEveryEntryForAnotherAttempt) {
    PosProvider pos;
    pos.addToCart(pen, batchOf(pen));
    // A customer this file does not hold (removed meanwhile): the sale is refused with the reason.
    pos.setSelectedCustomer(Customer{.id = "01JUNKNOWNCUSTOMER00000000", .name = "Ghost", .stateCode = "10"});
    pos.setPaymentMethod("upi");
    pos.setDiscount(5);
    // Of the total of 95, 40 is paid. The part payment needs a customer, and this one has a
    // non-blank id, so the bill is not stopped by the customer check and fails only on the lookup.
    pos.setPaidAmount(40);

    EXPECT_FALSE(pos.submitSale("INR", "₹").has_value());

    // The prefix sets a failure during writing apart from the refusals above, whose messages stand
    // alone.
    EXPECT_EQ(pos.error(), "Sale failed: The customer of this bill no longer exists.");
    EXPECT_FALSE(pos.isSubmitting());
    EXPECT_EQ(lineSummary(pos), QStringList{"Pen/B-Penx1"});
    EXPECT_EQ(pos.selectedCustomer()->name, "Ghost");
    EXPECT_EQ(pos.paymentMethod(), "upi");
    EXPECT_EQ(pos.discount(), 5.0);
    EXPECT_EQ(pos.paidAmount(), 40.0);
    EXPECT_TRUE(pos.isPartialPayment());
    // Neither a sale nor a stock movement may remain: the batch still holds its 10 units.
    EXPECT_EQ(PosTestData::count("sales"), 0);
    EXPECT_EQ(PosTestData::batchStock(*batchOf(pen).id), 10.0);
}

// While a checkout runs, neither a second checkout nor parking the bill being billed may start.
TEST_F(PosProviderTest, CheckoutInProgressRefusesASecondCheckoutAndHolding) {
    PosProvider pos;
    pos.addToCart(pen, batchOf(pen));
    int attempts = 0;
    QObject::connect(&pos, &PosProvider::changed, [&] {
        // Lets only the first signal sent during the checkout through. The counter goes up only
        // while submitting, because the test on the left ends the expression otherwise, and it
        // also keeps the nested calls from repeating should they signal in turn.
        if (!pos.isSubmitting() || attempts++ > 0)
            return;
        EXPECT_FALSE(pos.submitSale("INR", "₹").has_value());
        EXPECT_FALSE(pos.holdCurrentSale());
    });

    const std::optional<Sale> sale = pos.submitSale("INR", "₹");

    ASSERT_TRUE(sale.has_value());
    // A running checkout signals twice with the flag set, as the credit sale test shows. A count
    // of exactly 2 thus also means that the two refused calls sent no signal of their own.
    EXPECT_EQ(attempts, 2);
    EXPECT_TRUE(pos.heldSales().isEmpty());
    // The refused second checkout must not leave an error behind on a bill that was sold.
    EXPECT_FALSE(pos.error().has_value());
    EXPECT_EQ(PosTestData::count("sales"), 1);
}

// Parking empties the bill and appends it to the held list, and resuming takes it out of that list
// again. Held bills are addressed by position, so indexes shift after a resume or a delete.
TEST_F(PosProviderTest, HeldBillsAreLabelledByTheirCountAndResumedInPlaceOfTheCart) {
    const Customer customer = PosTestData::addCustomer("Asha Traders", "10");
    PosProvider pos;
    // An empty cart cannot be parked, so no blank entry gets into the list.
    EXPECT_FALSE(pos.holdCurrentSale());
    EXPECT_TRUE(pos.heldSales().isEmpty());

    pos.addToCart(pen, batchOf(pen));
    pos.setSelectedCustomer(customer);
    pos.setPaymentMethod("card");
    pos.setDiscount(10);
    pos.setPaidAmount(30);
    EXPECT_TRUE(pos.holdCurrentSale());
    EXPECT_TRUE(pos.cartItems().isEmpty());
    EXPECT_EQ(pos.paymentMethod(), "cash");
    pos.addToCart(clip, batchOf(clip));
    EXPECT_TRUE(pos.holdCurrentSale());
    ASSERT_EQ(pos.heldSales().size(), 2);
    EXPECT_EQ(pos.heldSales()[0].label, "Held #1");
    EXPECT_EQ(pos.heldSales()[1].label, "Held #2");

    // Resuming drops what the cart held; the payment is entered anew (it follows the total).
    pos.addToCart(tea, batchOf(tea));
    // With two bills held the valid positions are 0 and 1. A position past the end is refused, and
    // the cart with the tea is left for the next call to replace.
    EXPECT_FALSE(pos.resumeHeldSale(2));
    EXPECT_TRUE(pos.resumeHeldSale(0));
    EXPECT_EQ(lineSummary(pos), QStringList{"Pen/B-Penx1"});
    EXPECT_EQ(pos.selectedCustomer()->name, "Asha Traders");
    EXPECT_EQ(pos.paymentMethod(), "card");
    EXPECT_EQ(pos.discount(), 10.0);
    // Customer, method and discount come back, but not the 30 typed before parking: the paid
    // amount is the full 100 - 10 = 90.
    EXPECT_EQ(pos.paidAmount(), 90.0);
    EXPECT_EQ(pos.heldSales().size(), 1);

    EXPECT_TRUE(pos.holdCurrentSale());
    // The label is the number of bills already held plus one. Only the clip's bill is left at this
    // point, so the pen's bill becomes number 2 again and goes to the end of the list.
    EXPECT_EQ(pos.heldSales()[1].label, "Held #2");
    // A position that does not exist is ignored. Deleting position 0 then removes the clip's bill
    // and leaves the pen's.
    pos.deleteHeldSale(5);
    pos.deleteHeldSale(0);
    ASSERT_EQ(pos.heldSales().size(), 1);
    EXPECT_EQ(pos.heldSales()[0].lines.first().product.name, "Pen");
}

// Both the open bill and the parked ones hold products of the business being left, so neither may
// survive the change.
TEST_F(PosProviderTest, BusinessChangeDropsTheBillAndTheHeldBills) {
    PosProvider pos;
    pos.addToCart(pen, batchOf(pen));
    pos.holdCurrentSale();
    pos.addToCart(clip, batchOf(clip));
    // Attached after the cart is filled, so that only signals caused by the announcement are
    // counted.
    QSignalSpy changed(&pos, &PosProvider::changed);

    BusinessDataHub::instance().announceBusinessChanged();

    EXPECT_TRUE(pos.cartItems().isEmpty());
    EXPECT_TRUE(pos.heldSales().isEmpty());
    // At least one signal is required; how many the reset takes is left open.
    EXPECT_GE(changed.count(), 1);
}

// The preview taxes the way the invoice will: both read the state of the active registration.
TEST_F(PosProviderTest, PreviewAgreesWithTheInvoice) {
    // sellerState is the state of the active registration, or none for a shop without one. A
    // customer without a state and no customer at all are separate cases, because both must end up
    // as a sale within the state.
    struct Case {
        const char* name;
        std::optional<QString> sellerState;
        bool withCustomer;
        std::optional<QString> customerState;
        SupplyType supplyType;
    };
    const QList<Case> cases{
        {"walk-in, no registration", std::nullopt, false, std::nullopt, SupplyType::intraState},
        {"customer in the seller's state outside the default", "27", true, "27", SupplyType::intraState},
        {"customer in the default state, seller elsewhere", "27", true, "10", SupplyType::interState},
        {"walk-in, seller elsewhere", "27", false, std::nullopt, SupplyType::intraState},
        {"customer without state", "27", true, std::nullopt, SupplyType::intraState},
        {"customer with an empty state", "27", true, "", SupplyType::intraState},
        {"padded code", "7", true, "07", SupplyType::intraState},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Switches off the registration added by the previous pass, so the state in force is that
        // of the current case, or none.
        PosTestData::db().execute("UPDATE gst_registrations SET is_active = 0");
        if (c.sellerState)
            PosTestData::addRegistration(*c.sellerState);
        PosProvider pos;
        pos.addToCart(tea, batchOf(tea));
        pos.addToCart(pen, batchOf(pen));
        if (c.withCustomer)
            pos.setSelectedCustomer(PosTestData::addCustomer("Buyer", c.customerState));
        // Taken before the checkout, since a successful sale clears the bill and the summary with
        // it.
        const GstInvoiceSummaryResult preview = pos.gstSummary();

        const std::optional<Sale> sale = pos.submitSale("INR", "₹");

        ASSERT_TRUE(sale.has_value()) << pos.error().value_or("").toStdString();
        // Comparing with the preview alone would not do: both could pick the same wrong supply
        // type and still agree.
        EXPECT_EQ(sale->supplyType, c.supplyType);
        EXPECT_EQ(sale->cgstAmount, preview.cgstAmount);
        EXPECT_EQ(sale->sgstAmount, preview.sgstAmount);
        EXPECT_EQ(sale->igstAmount, preview.igstAmount);
        EXPECT_EQ(sale->totalAmount, preview.grandTotal);
        // Only the tea is taxed: 18 % of 100 is 18, charged whole as IGST between states or split
        // into 9 CGST and 9 SGST within one.
        EXPECT_EQ(c.supplyType == SupplyType::interState ? preview.igstAmount : preview.cgstAmount,
                  c.supplyType == SupplyType::interState ? 18.0 : 9.0);
    }
}

// "nan" or "inf" reaching a setter (a parser that lets them through) must leave the bill intact and
// billable: before, a NaN paid amount made the summary and the checkout throw.
TEST_F(PosProviderTest, NonFiniteDiscountAndPaidAmountAreRefused) {
    PosProvider pos;
    pos.addToCart(pen, batchOf(pen));
    pos.setPaidAmount(40);
    pos.setDiscount(10);
    // NaN compares false with everything, so a simple check against a lower or upper bound would
    // let it pass. The two infinities try the bounds on either side.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (const double value : values) {
        pos.setPaidAmount(value);
        pos.setDiscount(value);
        // The earlier entries stay in force rather than falling back to zero: 100 - 10 = 90 to
        // pay, less 40 paid, leaves 50 due.
        EXPECT_EQ(pos.paidAmount(), 40.0);
        EXPECT_EQ(pos.discount(), 10.0);
        EXPECT_EQ(pos.netTotal(), 90.0);
        EXPECT_EQ(pos.dueAmount(), 50.0);
    }
    // With 40 of 90 paid this is a part payment, which cannot be submitted without a customer.
    pos.setSelectedCustomer(PosTestData::addCustomer(QStringLiteral("Asha"), QStringLiteral("10")));
    const std::optional<Sale> sale = pos.submitSale(QStringLiteral("INR"), QStringLiteral("₹"));
    ASSERT_TRUE(sale.has_value()) << pos.error().value_or(QString()).toStdString();
    EXPECT_EQ(sale->totalAmount, 90.0);
}

// The cart panel's view follows the lines row by row; the model never disagrees with cartItems().
TEST_F(PosProviderTest, CartModelInsertsChangesAndRemovesSingleRows) {
    PosProvider pos;
    PosCartModel* model = pos.cartModel();
    // Checks the model's own consistency at every signal and aborts the run on the first breach,
    // so it has to be attached before the cart changes.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);

    pos.addToCart(pen, batchOf(pen));
    pos.addToCart(clip, batchOf(clip));
    pos.addToCart(pen, batchOf(pen));
    // Pen and clip each insert a row, while the second pen only changes the existing one.
    EXPECT_EQ(inserts.count(), 2);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(model->data(model->index(0, 0), PosCartModel::QuantityRole).toInt(), 2);
    EXPECT_EQ(model->data(model->index(0, 0), PosCartModel::LineTotalTextRole).toString(),
              QStringLiteral("₹ 200.00"));
    EXPECT_EQ(model->data(model->index(1, 0), PosCartModel::ProductNameRole).toString(),
              QStringLiteral("Clip"));

    // A switch to another batch keeps the line in its place.
    pos.switchItemBatch(pen, *batchOf(pen).id, otherBatch(batchOf(pen), QStringLiteral("PEN-2")));
    EXPECT_EQ(lineSummary(pos), (QStringList{"Pen/PEN-2x2", "Clip/B-Clipx1"}));
    EXPECT_EQ(model->data(model->index(0, 0), PosCartModel::BatchNumberRole).toString(),
              QStringLiteral("PEN-2"));

    pos.updateQuantity(*clip.id, *batchOf(clip).id, -1);
    EXPECT_EQ(model->rowCount(), 1);
    pos.removeFromCart(*pen.id, QStringLiteral("PEN-2"));
    EXPECT_EQ(model->rowCount(), 0);
    // No reset so far: a reset would make an attached view rebuild itself and lose its scroll
    // position and selection.
    EXPECT_EQ(resets.count(), 0);
    // The last two calls account for two removals. The third comes from the batch switch, which
    // takes the row out and puts one back in the same place instead of changing it.
    EXPECT_EQ(removals.count(), 3);

    // Parking and resuming replace the whole cart, so here only the resulting rows are checked and
    // not the signals that lead to them.
    pos.addToCart(tea, batchOf(tea));
    pos.holdCurrentSale();
    EXPECT_EQ(model->rowCount(), 0);
    pos.resumeHeldSale(0);
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->items().size(), pos.cartItems().size());
}

// The held-sales list follows the parked bills; a bill's total is what it would bill now, its
// discount applied, in the screen's currency.
TEST_F(PosProviderTest, HeldSalesModelFollowsTheParkedBills) {
    PosProvider pos;
    PosHeldSalesModel model(pos);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Set before any bill is parked; the totals below must show this symbol rather than a default
    // one.
    model.setCurrencySymbol(QStringLiteral("Rs"));
    pos.addToCart(pen, batchOf(pen));
    pos.addToCart(clip, batchOf(clip));
    pos.setDiscount(20);
    pos.holdCurrentSale();
    pos.addToCart(tea, batchOf(tea));
    pos.setSelectedCustomer(PosTestData::addCustomer(QStringLiteral("Asha"), QStringLiteral("10")));
    pos.holdCurrentSale();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0), PosHeldSalesModel::TitleRole).toString(),
              QStringLiteral("Held #1 (2 items)"));
    // 100 + 20 - 20 gives 100, and a bill without a customer is shown as a walk-in.
    EXPECT_EQ(model.data(model.index(0), PosHeldSalesModel::DetailRole).toString(),
              QStringLiteral("Customer: Walk-in • Total: Rs 100.00"));
    // Tax is included: the tea's 100 plus 18 %.
    EXPECT_EQ(model.data(model.index(1), PosHeldSalesModel::DetailRole).toString(),
              QStringLiteral("Customer: Asha • Total: Rs 118.00"));
    pos.deleteHeldSale(0);
    ASSERT_EQ(model.rowCount(), 1);
    // The label was fixed when the bill was parked, so it stays number 2 although the bill is now
    // in the first row. The item count switches to the singular.
    EXPECT_EQ(model.data(model.index(0), PosHeldSalesModel::TitleRole).toString(),
              QStringLiteral("Held #2 (1 item)"));
}

// The preview taxes what is left after the discount, as the checkout writes it; a discount above the
// bill's value is refused at the checkout with the bound, and nothing is written.
TEST_F(PosProviderTest, TheDiscountLowersTheTaxableValueAndOneAboveTheBillIsRefused) {
    PosProvider pos;
    pos.addToCart(tea, batchOf(tea));
    pos.addToCart(tea, batchOf(tea));
    pos.setDiscount(14);
    // 200 - 14 = 186, and 9 % of that is 16.74 for each half of the tax. The sum of 219.48 is
    // rounded to the whole rupee 219, which leaves a round-off of -0.48.
    EXPECT_EQ(pos.taxableTotal(), 186.0);
    EXPECT_EQ(pos.cgstTotal(), 16.74);
    EXPECT_EQ(pos.sgstTotal(), 16.74);
    EXPECT_EQ(pos.netTotal(), 219.0);
    EXPECT_EQ(pos.roundOff(), -0.48);

    pos.setDiscount(200.01);
    // Refused at once: the bill stays at the last discount it could take, and so does the paid amount.
    EXPECT_EQ(pos.discountAboveBill(), 200.0);
    EXPECT_EQ(pos.taxableTotal(), 186.0);
    EXPECT_EQ(pos.netTotal(), 219.0);
    EXPECT_EQ(pos.paidAmount(), 219.0);
    // The totals still look valid because they rest on the earlier discount of 14, so the checkout
    // has to refuse by the entered 200.01 instead of billing the old figure.
    EXPECT_FALSE(pos.submitSale("INR", "₹").has_value());
    EXPECT_EQ(pos.error(), QStringLiteral("The discount cannot exceed the bill's value of ₹ 200.00."));
    EXPECT_EQ(pos.cartItems().size(), 1);
    EXPECT_EQ(PosTestData::db().queryValue("SELECT COUNT(*) FROM sales").toInteger(), 0);

    // A line taken off the bill can leave even the last good discount above it: then none is taken.
    pos.setDiscount(150);
    // One tea is left, worth 100, and the discount of 150 no longer fits. Earlier it did fit the
    // bill of 200, but it cannot be kept as the last good one, so the full 100 is taxed.
    pos.updateQuantity(tea.id.value(), batchOf(tea).id.value(), -1);
    EXPECT_EQ(pos.discountAboveBill(), 100.0);
    EXPECT_EQ(pos.taxableTotal(), 100.0);
    // The entered 150 was remembered, not discarded: with the bill back at 200 it applies again
    // and leaves 50.
    pos.updateQuantity(tea.id.value(), batchOf(tea).id.value(), 1);
    EXPECT_FALSE(pos.discountAboveBill().has_value());
    EXPECT_EQ(pos.taxableTotal(), 50.0);

    pos.setDiscount(14);
    EXPECT_FALSE(pos.discountAboveBill().has_value());
    const std::optional<Sale> sale = pos.submitSale("INR", "₹");
    ASSERT_TRUE(sale.has_value());
    EXPECT_EQ(sale->taxableAmount, 186.0);
    EXPECT_EQ(sale->totalAmount, 219.0);
}

// 31.00 off a 1600.00 bill gives the 120.00 line exactly 2.325, rounded to 2.33, and the largest line
// 5.80: the bill shown, the lines written and the receipt read back hold the same shares and taxes.
TEST_F(PosProviderTest, HalfPaisaSharesAreTheSameInThePreviewTheFileAndTheReceipt) {
    PosProvider pos;
    // The prices add up to 1600. The largest comes first and the 120 line last, which is why rows
    // 0 and 6 are checked below.
    const double prices[] = {300, 100, 240, 270, 280, 290, 120};
    for (const double price : prices) {
        const Product p = PosTestData::addProduct(
            {QStringLiteral("Item %1").arg(price), 18, 0, "TAXABLE", std::nullopt, price, price / 2});
        pos.addToCart(p, p.batches.first());
    }
    pos.setDiscount(31);
    // Kept as a copy before the checkout, which empties the bill.
    const QList<GstLineCalculationResult> preview = pos.gstSummary().lines;
    ASSERT_EQ(preview.size(), 7);
    // By proportion this line would get 31 × 300 / 1600 = 5.8125, so 5.81. The other six rounded
    // shares add up to 25.20, and the largest line takes what remains of 31.00, which is 5.80.
    // Without that the shares would add up to 31.01.
    EXPECT_DOUBLE_EQ(preview.at(0).discountAmount, 5.80);
    // 31 × 120 / 1600 is exactly 2.325. A binary double cannot hold that value exactly, so
    // careless rounding could give 2.32 in one place and 2.33 in another.
    EXPECT_DOUBLE_EQ(preview.at(6).discountAmount, 2.33);
    // The sum of the CGST of each line, rounded line by line: the first gives 9 % of 294.20 =
    // 26.478, so 26.48.
    EXPECT_DOUBLE_EQ(pos.cgstTotal(), 141.21);
    const double previewTotal = pos.netTotal();

    const std::optional<Sale> sale = pos.submitSale("INR", "₹");
    ASSERT_TRUE(sale.has_value()) << pos.error().value_or("").toStdString();
    const QList<RowMap> stored =
        PosTestData::rows("sale_items", {"discount_amount", "taxable_value", "cgst_amount", "total_amount"});
    // Builds the receipt from the stored sale, so it shows whether the shares survive being
    // written and read back.
    const SaleReceipt receipt = SaleReceiptRepository().receiptFor(*sale->id, QStringLiteral("Shop"));
    ASSERT_EQ(stored.size(), 7);
    ASSERT_EQ(receipt.lines.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Compared by position, so stored rows and receipt lines must keep the order in which the
        // products were added to the cart.
        EXPECT_DOUBLE_EQ(stored.at(i).value("discount_amount").real(), preview.at(i).discountAmount);
        EXPECT_DOUBLE_EQ(stored.at(i).value("taxable_value").real(), preview.at(i).taxableValue);
        EXPECT_DOUBLE_EQ(stored.at(i).value("cgst_amount").real(), preview.at(i).cgstAmount);
        EXPECT_DOUBLE_EQ(receipt.lines.at(i).taxableValue, preview.at(i).taxableValue);
        EXPECT_DOUBLE_EQ(receipt.lines.at(i).cgstAmount, preview.at(i).cgstAmount);
        EXPECT_DOUBLE_EQ(receipt.lines.at(i).totalAmount, preview.at(i).totalAmount);
    }
    // The receipt must show the discount as entered, not a sum of shares that is a paisa off.
    EXPECT_DOUBLE_EQ(receipt.discountAmount, 31);
    EXPECT_DOUBLE_EQ(sale->totalAmount, previewTotal);
}
