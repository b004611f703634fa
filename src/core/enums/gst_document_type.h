/*
 * Defines a value type whose text conversion comes from the base class, driven by the static
 * functions below.
 */
#pragma once

#include "core/enums/stored_text_enum.h"

enum class GstDocumentTypeMember { taxInvoice, billOfSupply, creditNote, debitNote, purchaseVoucher };

// The kind of GST document a number was issued for.
class GstDocumentType : public StoredTextEnum<GstDocumentType, GstDocumentTypeMember> {
public:
    using enum GstDocumentTypeMember;
    using StoredTextEnum::StoredTextEnum;
    constexpr GstDocumentType() : StoredTextEnum(taxInvoice) {}

    static const char* typeName() { return "GstDocumentType"; }
    static std::span<const StoredTextEntry<GstDocumentTypeMember>> entries();
    // Matches the default constructor, so an unset value and an unreadable text both give
    // taxInvoice.
    static constexpr GstDocumentTypeMember fallback() { return taxInvoice; }
};
