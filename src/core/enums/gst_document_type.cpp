/*
 * Supplies the stored texts the base class reads and writes. The base finds a member's row by its
 * number, so a new member needs its row at the same position.
 */
#include "core/enums/gst_document_type.h"

#include <array>

namespace {
constexpr std::array<StoredTextEntry<GstDocumentTypeMember>, 5> kEntries{{
    {GstDocumentType::taxInvoice, "taxInvoice", "TAX_INVOICE"},
    {GstDocumentType::billOfSupply, "billOfSupply", "BILL_OF_SUPPLY"},
    {GstDocumentType::creditNote, "creditNote", "CREDIT_NOTE"},
    {GstDocumentType::debitNote, "debitNote", "DEBIT_NOTE"},
    {GstDocumentType::purchaseVoucher, "purchaseVoucher", "PURCHASE_VOUCHER"},
}};
} // namespace

std::span<const StoredTextEntry<GstDocumentTypeMember>> GstDocumentType::entries() {
    return kEntries;
}
