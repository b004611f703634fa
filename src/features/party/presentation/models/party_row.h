#pragma once

#include "core/enums/gst_registration_type.h"

#include <QMetaType>
#include <QString>

struct Customer;
struct Supplier;

// A supplier or a customer as the party screens show it; customers have no contact person.
struct PartyRow {
    QString id;
    QString name;
    QString contactPerson;
    QString phone;
    QString email;
    QString address;
    QString gstin;
    GstRegistrationType registrationType;
    QString stateCode;
    QString stateName;
    QString pincode;
    bool active = true;

    static PartyRow of(const Supplier& supplier);
    static PartyRow of(const Customer& customer);
};
Q_DECLARE_METATYPE(PartyRow)
