/*
 * Flattens a supplier or a customer record into the one row type the party screens share. Optional
 * texts that are none become empty, so the screens test for blank text only, and a party counts as
 * active while it has no deletion time.
 */
#include "features/party/presentation/models/party_row.h"

#include "core/models/customer.h"
#include "core/models/supplier.h"

// The values are matched by position, so their order must follow PartyRow's fields; two swapped
// texts would still compile.
PartyRow PartyRow::of(const Supplier& supplier) {
    return PartyRow{supplier.id.value_or(QString()),
                    supplier.name,
                    supplier.contactPerson.value_or(QString()),
                    supplier.phone,
                    supplier.email.value_or(QString()),
                    supplier.address.value_or(QString()),
                    supplier.gstin.value_or(QString()),
                    supplier.registrationType,
                    supplier.stateCode.value_or(QString()),
                    supplier.stateName.value_or(QString()),
                    supplier.pincode.value_or(QString()),
                    !supplier.deletedAt.has_value()};
}

// The empty third value holds the contact person's place; without it, each later value would move
// up one field.
PartyRow PartyRow::of(const Customer& customer) {
    return PartyRow{customer.id.value_or(QString()),
                    customer.name,
                    QString(),
                    customer.phone,
                    customer.email.value_or(QString()),
                    customer.address.value_or(QString()),
                    customer.gstin.value_or(QString()),
                    customer.registrationType,
                    customer.stateCode.value_or(QString()),
                    customer.stateName.value_or(QString()),
                    customer.pincode.value_or(QString()),
                    !customer.deletedAt.has_value()};
}
