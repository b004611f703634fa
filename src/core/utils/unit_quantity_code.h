#pragma once

#include <QString>

// The unit quantity code a GST return takes for a unit of measure (KGS, LTR, PCS, ...), from the
// unit's name or short name by a fixed table; "OTH" for any unit the table does not know.
class UnitQuantityCode {
public:
    static inline const QString other = QStringLiteral("OTH");

    // Case, surrounding blanks, a trailing dot and a plural "s" or "es" do not matter: "Kilograms",
    // " kg. " and "KGS" are all KGS.
    static QString of(const QString& nameOrShortName);
    // The name decides when the table knows it, else the short name.
    static QString of(const QString& name, const QString& shortName);
};
