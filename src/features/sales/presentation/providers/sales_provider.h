#pragma once

#include "core/database/contains_index.h"
#include "core/models/sales_return.h"
#include "core/providers/list_state_holder.h"
#include "features/sales/data/listed_sale.h"
#include "features/sales/data/sale_with_details.h"
#include "features/sales/data/sales_repository.h"
#include "features/sales/data/sales_return_draft_item.h"
#include "features/sales/data/sales_return_with_details.h"
#include "features/sales/presentation/models/sales_invoice_table_model.h"
#include "features/sales/presentation/models/sales_return_table_model.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The sales history: the listed invoices and credit notes with their search and payment-method
// filter (a load reads the filter's sales and every credit note on the database worker; the search
// then narrows them in memory with the queries' own rules), the figures of the history screens, and the
// recording of a return. Loads never throw: a failure becomes the error text and the lists stay as
// they were.
class SalesProvider : public ListStateHolder {
    Q_OBJECT

public:
    // Loads at once and joins the reload after a pull and on a business change.
    explicit SalesProvider(QObject* parent = nullptr);

    QString paymentMethodFilter() const { return _paymentMethodFilter; }
    // The listed invoices and credit notes, as the history screen shows them; reset by every load
    // and search.
    SalesInvoiceTableModel* invoiceModel() { return &_invoiceModel; }
    SalesReturnTableModel* returnModel() { return &_returnModel; }

    // The figures follow the lists as listed, so the search and the filter narrow them too.
    int totalInvoicesCount() const;
    double totalSalesRevenue() const;
    // What was paid in cash: the bills whose method is exactly "cash", less what they left due.
    double totalCashRevenue() const;
    // The rest of the revenue: other methods and what cash bills left due.
    double totalOtherRevenue() const;
    int totalSalesReturnsCount() const;
    double totalSalesReturnsAmount() const;
    // Whole units of the lines returned exactly "good", and of all other lines.
    int totalRestockedItemsCount() const;
    int totalDamagedItemsCount() const;

    void loadSales();
    // Stores the value as given and reloads.
    void setPaymentMethodFilter(const QString& method);
    // What the live credit notes of a sale took back so far, by sale item id; a failed read gives an
    // empty map and the reason, so the caller can say so and leave the judging to the store.
    struct ReturnedQuantities {
        QMap<QString, double> bySaleItem;
        std::optional<QString> error;
    };
    ReturnedQuantities getReturnedQuantitiesForSale(const QString& saleId) const;
    // A listed sale whole with its lines, read when it is first opened or its card expanded and kept
    // until the next load; none on a failed read, with the reason in `error`.
    std::optional<SaleWithDetails> opened(const QString& saleId, QString* error);
    // How a listed sale is billed, read when its detail opens; none on a failed read, with the reason
    // in `error`.
    std::optional<SaleBilling> billingOf(const Sale& sale, QString* error) const;
    // Starts the reload of both lists before it answers the credit note; none on failure (with the
    // reason as the error text and without a reload).
    std::optional<SalesReturn> submitReturn(const QList<SalesReturnDraftItem>& items,
                                            const std::optional<QString>& remarks, const QString& saleId);

private:
    void reload() override { loadSales(); }
    void clearItems() override;
    // The search narrows the loaded lists in memory, so a keystroke costs no query.
    void searchChanged() override;
    void applySearch();
    struct Figures {
        double revenue = 0.0;
        double cash = 0.0;
        double other = 0.0;
        double refunds = 0.0;
        int restocked = 0;
        int damaged = 0;
    };
    // Row for row with the loaded lists, so the figures over tens of thousands of records read one
    // array instead of every record.
    struct SaleFigures {
        double total = 0.0;
        double paidInCash = 0.0;
    };
    // What one read on the database worker gives: the lists with their search texts and figures. The
    // sales stay when only the credit notes fail.
    struct Loaded {
        QList<ListedSale> sales;
        ContainsIndex saleIndex;
        QList<SaleFigures> saleFigures;
        std::optional<QList<SalesReturnWithDetails>> returns;
        ContainsIndex returnIndex;
        QList<Figures> returnFigures;
        std::optional<QString> returnsError;
    };
    static Loaded read(const QString& paymentMethodFilter);
    // The search texts of each loaded record and what it adds to the figures, once per load.
    static void indexSales(Loaded& loaded);
    static void indexReturns(Loaded& loaded);
    // Takes the lists of the answer, leaving those it held in it.
    std::optional<QString> take(Loaded& loaded);
    // The figures over the lists as listed, worked out once per change of them.
    void workOutFigures();

    SalesRepository _repository;
    // As the last load read them: every live sale of the payment filter, every live credit note.
    QList<ListedSale> _loadedSales;
    QList<SalesReturnWithDetails> _loadedReturns;
    // The sales opened since the load, by id.
    QHash<QString, SaleWithDetails> _opened;
    // The texts the search looks into, row for row with the loaded lists.
    ContainsIndex _saleIndex;
    ContainsIndex _returnIndex;
    // The rows of the loaded lists the search lets through; none while the search is blank.
    std::optional<QList<qsizetype>> _shownSales;
    std::optional<QList<qsizetype>> _shownReturns;
    // The rows narrowed by each search typed since the load, one the start of the next: typing on
    // narrows the last of them, and taking characters back finds an earlier one again.
    struct Narrowed {
        QString search;
        QList<qsizetype> saleRows;
        QList<qsizetype> returnRows;
    };
    QList<Narrowed> _typed;
    Figures _figures;
    QList<SaleFigures> _saleFigures;
    QList<Figures> _returnFigures;
    SalesInvoiceTableModel _invoiceModel;
    SalesReturnTableModel _returnModel;
    QString _paymentMethodFilter = QStringLiteral("all");
};
