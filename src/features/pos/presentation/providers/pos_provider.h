#pragma once

#include "core/models/customer.h"
#include "core/models/sale.h"
#include "core/services/gst_invoice_summary_result.h"
#include "features/pos/data/pos_cart_item.h"
#include "features/pos/data/pos_repository.h"
#include "features/pos/presentation/models/pos_cart_model.h"
#include "features/pos/presentation/providers/held_sale.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The bill being built at the till, the bills parked beside it and the payment entries, for the whole
// run and in memory only. Computes the GST preview and totals the cart panel shows and hands a
// validated bill to the repository. A business change drops all of it.
class PosProvider : public QObject {
    Q_OBJECT

public:
    static inline const QString customerRequiredError =
        QStringLiteral("Customer selection is required for partial payment or credit sales.");
    static inline const QString paidAboveTotalError =
        QStringLiteral("Paid amount cannot exceed total payable amount");

    explicit PosProvider(QObject* parent = nullptr);

    const QList<PosCartItem>& cartItems() const { return _cart.items(); }
    // The cart lines as rows for the cart panel; changed line by line.
    PosCartModel* cartModel() { return &_cart; }
    const QList<HeldSale>& heldSales() const { return _heldSales; }
    const std::optional<Customer>& selectedCustomer() const { return _selectedCustomer; }
    QString paymentMethod() const { return _paymentMethod; }
    // The discount as typed; the bill is worked out with it unless it is above the bill's value.
    double discount() const { return _discount; }
    // The bill's value (before any discount) while the typed discount is above it: the bill then
    // shows the last discount it could take, and the checkout refuses until the discount is mended.
    const std::optional<double>& discountAboveBill() const { return _discountAboveBill; }
    double paidAmount() const { return _paidAmount; }
    bool isPartialPayment() const { return _isPartialPayment; }
    bool isSubmitting() const { return _isSubmitting; }
    const std::optional<QString>& error() const { return _error; }

    // The invoice the checkout would write now, taxed by the active registration's state exactly as
    // the checkout decides it. Worked out once per change of the bill; the getters read it.
    const GstInvoiceSummaryResult& gstSummary() const { return _summary; }
    double netTotal() const { return _summary.grandTotal; }
    double taxableTotal() const { return _summary.taxableValue; }
    double cgstTotal() const { return _summary.cgstAmount; }
    double sgstTotal() const { return _summary.sgstAmount; }
    double igstTotal() const { return _summary.igstAmount; }
    double cessTotal() const { return _summary.cessAmount; }
    double roundOff() const { return _summary.roundOff; }
    // The part of the total not paid now; the whole total on credit.
    double dueAmount() const;
    // The payable total of a held bill as it would be billed now (its discount and customer applied).
    double heldSaleTotal(int index) const;

    // Adds `quantity` units (one unless the cashier typed a count). A batch without stock, or a count
    // below 1, is not added (false, nothing changes); otherwise there is no stock limit.
    bool addToCart(const Product& product, const ProductBatch& batch, int quantity = 1);
    void updateQuantity(const QString& productId, const QString& batchId, int delta);
    void removeFromCart(const QString& productId, const QString& batchId);
    void switchItemBatch(const Product& product, const QString& currentBatchId, const ProductBatch& newBatch);
    void clearCart();

    void setSelectedCustomer(const std::optional<Customer>& customer);
    void setPaymentMethod(const QString& method);
    // A value that is not a finite number (NaN, infinity) is refused: nothing changes.
    void setDiscount(double amount);
    void setPaidAmount(double amount);
    // "Full Paid": the partial payment ends and the whole total is paid now.
    void setIsPartialPayment();

    // Parks the bill and starts an empty one. Refused for an empty cart and while a checkout runs
    // (the lines being billed must not be parked and billed again).
    bool holdCurrentSale();
    // The bill in the cart is dropped, not parked.
    bool resumeHeldSale(int index);
    void deleteHeldSale(int index);

    // Validates and writes the bill. Answers the sale, or nothing with the reason in error(); never
    // throws. Nothing while another checkout runs.
    std::optional<Sale> submitSale(const QString& currencyCode, const QString& currencySymbol);

signals:
    void changed();

private:
    // The bill changed: the summary is worked out again, then paid follows the total unless a part
    // payment was typed that the total still covers.
    void recalculate();
    void computeSummary();
    void recalculatePaidAmount();
    void resetBill();
    void dropBusinessData();
    SupplyType previewSupplyType(const std::optional<Customer>& customer) const;
    GstInvoiceSummaryResult summaryFor(const QList<PosCartItem>& items,
                                       const std::optional<Customer>& customer, double discount) const;

    PosCartModel _cart;
    GstInvoiceSummaryResult _summary;
    QList<HeldSale> _heldSales;
    std::optional<Customer> _selectedCustomer;
    QString _paymentMethod = QStringLiteral("cash");
    double _discount = 0;
    // The discount the summary holds: the typed one, or the last the bill could take.
    double _appliedDiscount = 0;
    std::optional<double> _discountAboveBill;
    double _paidAmount = 0;
    bool _isPartialPayment = false;
    bool _isSubmitting = false;
    std::optional<QString> _error;
    mutable PosRepository _repository;
};
