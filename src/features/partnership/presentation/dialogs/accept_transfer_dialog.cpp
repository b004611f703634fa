/*
 * Shows the fixed figures of a received transfer and, on confirmation, sends those same figures to
 * the provider. The base class needs the finished form when it is constructed, so the public
 * constructor first looks up the product holding the SKU, lets makeParts build the widgets, and
 * delegates to a private constructor that keeps pointers to them. On submit, answer() returns
 * nothing for success or a text for a refusal. Both the display and the submission take the price
 * from sellingPrice(), so what the user reads is what gets booked.
 */
#include "features/partnership/presentation/dialogs/accept_transfer_dialog.h"

#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"
#include "core/widgets/amount_rows.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/chip.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/snack_bar.h"
#include "features/partnership/presentation/models/partner_transfer_model.h"
#include "features/partnership/presentation/providers/partner_provider.h"
#include "features/product/presentation/providers/product_provider.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const QColor kGreen(0xFF16A34A);
const QColor kOrange(0xFFEA580C);
const QColor kAmber(0xFFD97706);

QString percent(double rate) {
    return NumberFormat::decimal(rate) + QLatin1Char('%');
}

// Names and SKUs are typed in by another business. A QLabel left to detect the format would render
// markup found in them; plain text shows it letter by letter.
QLabel* plain(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QFrame* card(QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setProperty("card", true);
    return box;
}
} // namespace

// With a cost of 80, a suggestion of 95 gives 95, and a suggestion of 0 gives 80. A null
// suggestion has already been read as 0 by fromMap, so it takes the cost as well.
double AcceptTransferDialog::sellingPrice(const PartnerTransfer& transfer) {
    return transfer.suggested_selling_price > 0 ? transfer.suggested_selling_price
                                                : transfer.transfer_cost_price;
}

// Static because it runs before the dialog exists: it may use its arguments but no member. The
// form is created without a parent and is handed to the base class by the constructor that
// receives the parts.
AcceptTransferDialog::Parts AcceptTransferDialog::makeParts(const PartnerTransfer& transfer,
                                                            const QString& currencySymbol,
                                                            const std::optional<Product>& heldProduct) {
    Parts parts{};
    parts.form = new QWidget;
    const AppTheme theme = AppTheme::current();
    auto* column = FormDialog::formColumn(parts.form, 14);

    // What arrives and from whom.
    QFrame* product = card(parts.form);
    auto* productColumn = new QVBoxLayout(product);
    productColumn->setContentsMargins(14, 12, 14, 12);
    productColumn->setSpacing(4);
    auto* nameRow = new QHBoxLayout;
    QLabel* name = plain(transfer.product_name, product);
    name->setFont(theme.textStyle(AppTheme::TextRole::titleSmall).font());
    nameRow->addWidget(name, 1);
    nameRow->addWidget(new Chip(QStringLiteral("Provider: ") + transfer.donor_business_name,
                                theme.color(AppTheme::ColorRole::primaryText), product),
                       0, Qt::AlignTop);
    productColumn->addLayout(nameRow);
    productColumn->addWidget(plain(QStringLiteral("SKU: ") + transfer.product_sku +
                                       QStringLiteral(" • Batch: ") + transfer.batch_number,
                                   product));
    // An absent date and an empty one both leave the line out, and no accept_expiry label exists
    // then.
    if (transfer.expiry_date && !transfer.expiry_date->isEmpty()) {
        QLabel* expiry = plain(QStringLiteral("Expiry: ") + *transfer.expiry_date, product);
        expiry->setObjectName(QStringLiteral("accept_expiry"));
        expiry->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(kOrange)));
        productColumn->addWidget(expiry);
    }
    column->addWidget(product);

    // The figures the donor fixed.
    QFrame* locked = card(parts.form);
    auto* lockedColumn = new QVBoxLayout(locked);
    lockedColumn->setContentsMargins(14, 12, 14, 12);
    parts.figures = new AmountRows(locked);
    // Rows are added first and filled afterwards by key, so a key must be spelt the same in
    // addRow, setText, setTone and setRowVisible.
    parts.figures->addRow(QStringLiteral("quantity"), QStringLiteral("Transfer Quantity (Fixed)"));
    parts.figures->addRow(QStringLiteral("cost"), QStringLiteral("Transfer Cost Price (Fixed)"));
    parts.figures->addRow(QStringLiteral("selling"), QStringLiteral("Store Selling Price (Fixed)"));
    parts.figures->addRow(QStringLiteral("mrp"), QStringLiteral("MRP"));
    parts.figures->setText(QStringLiteral("quantity"), PartnerTransferModel::quantityText(transfer));
    parts.figures->setText(QStringLiteral("cost"),
                           currencySymbol + NumberFormat::money(transfer.transfer_cost_price));
    // Goes through the fallback instead of showing the raw suggestion; otherwise a transfer
    // without one would read as 0 here and yet be accepted at its cost price.
    parts.figures->setText(QStringLiteral("selling"),
                           currencySymbol + NumberFormat::money(sellingPrice(transfer)));
    parts.figures->setTone(QStringLiteral("selling"), CellTone::success);
    // An MRP of 0 counts as none. The row is added either way and merely hidden, which keeps its
    // place between the prices and the divider.
    const bool hasMrp = transfer.mrp && *transfer.mrp > 0;
    parts.figures->setText(QStringLiteral("mrp"),
                           hasMrp ? currencySymbol + NumberFormat::money(*transfer.mrp) : QString());
    parts.figures->setRowVisible(QStringLiteral("mrp"), hasMrp);
    // What every later sale of the stock is billed with, so a wrong rate is seen before it is taken: the
    // batch's rates, under the category of the product it joins (ours when we hold the SKU).
    parts.figures->addDivider();
    parts.figures->addRow(QStringLiteral("gst"), QStringLiteral("GST Rate"));
    parts.figures->addRow(QStringLiteral("cess"), QStringLiteral("Cess Rate"));
    parts.figures->addRow(QStringLiteral("tax_category"), QStringLiteral("Tax Category"));
    parts.figures->setText(QStringLiteral("gst"), percent(transfer.gst_rate));
    parts.figures->setText(QStringLiteral("cess"), percent(transfer.cess_rate));
    parts.figures->setText(QStringLiteral("tax_category"),
                           heldProduct ? heldProduct->taxCategory.value() : transfer.tax_category);
    lockedColumn->addWidget(parts.figures);
    column->addWidget(locked);

    // The notice is created in every case, so reactivationNotice() always has a widget to return;
    // without a deactivated product it stays hidden and without text.
    parts.reactivation = new NoticeBox(NoticeBox::TextStyle::body, parts.form);
    parts.reactivation->setObjectName(QStringLiteral("accept_reactivation"));
    parts.reactivation->setAccent(kAmber);
    parts.reactivation->setIcon(QStringLiteral("warning"));
    // Both conditions are needed: no product with this SKU means there is nothing to reactivate,
    // and a product without deletedAt is live and simply gains the stock.
    const bool reactivates = heldProduct && heldProduct->deletedAt;
    if (reactivates)
        parts.reactivation->setText(QStringLiteral("SKU ") + transfer.product_sku +
                                    QStringLiteral(" belongs to ") + heldProduct->name +
                                    QStringLiteral(", a product you deactivated. Accepting makes it "
                                                   "active again and adds this stock to it."));
    parts.reactivation->setVisible(reactivates);
    column->addWidget(parts.reactivation);

    auto* noteRow = new QHBoxLayout;
    noteRow->setSpacing(8);
    auto* lock = new QLabel(parts.form);
    lock->setPixmap(AppIcons::icon(QStringLiteral("lock"), theme.color(AppTheme::ColorRole::secondary), 16)
                        .pixmap(16, 16));
    noteRow->addWidget(lock, 0, Qt::AlignTop);
    QLabel* note = plain(QStringLiteral("Quantity and pricing are locked to the provider store "
                                        "specifications and cannot be customized."),
                         parts.form);
    QFont italic = theme.textStyle(AppTheme::TextRole::bodySmall).font();
    italic.setItalic(true);
    note->setFont(italic);
    noteRow->addWidget(note, 1);
    column->addLayout(noteRow);
    return parts;
}

// The SKU is looked up once, while the dialog is being built. The category and the notice show
// that moment and do not follow later changes to the product.
AcceptTransferDialog::AcceptTransferDialog(PartnerProvider& partners, const PartnerTransfer& transfer,
                                           const QString& currencySymbol, QWidget* parent)
    : AcceptTransferDialog(
          makeParts(transfer, currencySymbol, partners.productHoldingSku(transfer.product_sku)), partners,
          transfer, parent) {}

// The transfer is copied, so the caller's object may go away while the dialog is open. The
// provider is held by reference and has to outlive the dialog.
AcceptTransferDialog::AcceptTransferDialog(const Parts& parts, PartnerProvider& partners,
                                           const PartnerTransfer& transfer, QWidget* parent)
    : FormDialog(QStringLiteral("Accept Stock Transfer"), parts.form, QStringLiteral("Confirm & Accept"), 450,
                 parent),
      _partners(partners), _transfer(transfer), _figures(parts.figures), _reactivation(parts.reactivation) {
    setObjectName(QStringLiteral("accept_transfer_dialog"));
    saveButton()->setIcon(AppIcons::icon(QStringLiteral("check_circle"), Qt::white, 18));
    // The lambda holds this, and its result decides what happens next: a text keeps the dialog
    // open with the reason, nothing means the transfer was taken.
    setSubmit([this] { return answer(); });
}

// Sends the cost and selling price from the dialog's own copy, the ones on display. On a refusal
// the provider's error is read straight after the call. When it has none, an empty text is
// returned, which is still a value and so still counts as a refusal, not as success.
std::optional<QString> AcceptTransferDialog::answer() {
    if (!_partners.acceptTransfer(_transfer.id, _transfer.transfer_cost_price, sellingPrice(_transfer)))
        return _partners.error().value_or(QString());
    // The new batch is sold from the catalogue at once.
    if (auto* products = StateHolderRegistry::find<ProductProvider>())
        products->loadProducts();
    // Shown on the parent when there is one, because this dialog is about to close; without a
    // parent the dialog itself has to carry it.
    SnackBar::show(parentWidget() ? parentWidget() : this,
                   QStringLiteral("Stock transfer accepted! Now available in your POS."));
    return std::nullopt;
}
