#pragma once

#include <QString>

// The unit quantity code a GST return takes for a unit of measure (KGS, LTR, PCS, ...), from the
// unit's name or short name by a fixed table; "OTH" for any unit the table does not know.
class UnitQuantityCode {
public:
    static inline const QString other = QStringLiteral("OTH");

    // Case and surrounding blanks do not matter: "Kilogram", " kg " and "KGS" are all KGS.
    static QString of(const QString& nameOrShortName);
    // The name decides when the table knows it, else the short name.
    static QString of(const QString& name, const QString& shortName);
};
