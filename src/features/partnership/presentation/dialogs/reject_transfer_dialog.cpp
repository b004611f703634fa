/*
 * Builds the form that declines one transfer and passes the refusal, with its reason, to the
 * partner provider. The widgets are made before the dialog itself, because the base class takes
 * the finished form in its constructor. The base later calls the submit step, which returns an
 * error text on failure and no value on success.
 */
#include "features/partnership/presentation/dialogs/reject_transfer_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/snack_bar.h"
#include "features/partnership/presentation/providers/partner_provider.h"

#include <QLabel>
#include <QVBoxLayout>

RejectTransferDialog::Parts RejectTransferDialog::makeParts(const PartnerTransfer& transfer) {
    Parts parts{};
    parts.form = new QWidget;
    const AppTheme theme = AppTheme::current();
    auto* column = FormDialog::formColumn(parts.form, 10);
    auto* question = new QLabel(QStringLiteral("Are you sure you want to reject this transfer of ") +
                                    transfer.product_name + QLatin1Char('?'),
                                parts.form);
    // The product name comes from the other business, so markup in it has to appear as typed
    // characters.
    question->setTextFormat(Qt::PlainText);
    question->setWordWrap(true);
    column->addWidget(question);
    auto* hint = new QLabel(QStringLiteral("Rejecting will notify the provider and automatically restore "
                                           "the stock quantity in their inventory."),
                            parts.form);
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    hint->setFont(theme.textStyle(AppTheme::TextRole::bodySmall).font());
    hint->setStyleSheet(
        QStringLiteral("color: %1;").arg(AppTheme::css(theme.color(AppTheme::ColorRole::secondary))));
    column->addWidget(hint);
    parts.reason = new FormTextField(QStringLiteral("Reason for Rejection (Optional)"),
                                     QStringLiteral("edit_note"), FormTextField::Kind::multiLine, parts.form);
    column->addWidget(parts.reason);
    return parts;
}

// Delegates so that the form exists before the base is constructed; the temporary parts live until
// the second constructor has returned.
RejectTransferDialog::RejectTransferDialog(PartnerProvider& partners, const PartnerTransfer& transfer,
                                           QWidget* parent)
    : RejectTransferDialog(makeParts(transfer), partners, transfer, parent) {}

// Keeps its own copy of the transfer, so a reload of the list while the dialog is open cannot
// change which id is answered.
RejectTransferDialog::RejectTransferDialog(const Parts& parts, PartnerProvider& partners,
                                           const PartnerTransfer& transfer, QWidget* parent)
    : FormDialog(QStringLiteral("Reject Stock Transfer"), parts.form, QStringLiteral("Reject Transfer"), 400,
                 parent),
      _partners(partners), _transfer(transfer), _reason(parts.reason) {
    setObjectName(QStringLiteral("reject_transfer_dialog"));
    setSubmit([this] { return answer(); });
}

std::optional<QString> RejectTransferDialog::answer() {
    // A reason made of spaces is sent as an empty one.
    if (!_partners.rejectTransfer(_transfer.id, _reason->text().trimmed()))
        return _partners.error().value_or(QString());
    // Shown on the parent when there is one, so that the message does not depend on this dialog
    // staying open.
    SnackBar::show(parentWidget() ? parentWidget() : this,
                   QStringLiteral("Transfer rejected. Provider stock has been restored."));
    return std::nullopt;
}
