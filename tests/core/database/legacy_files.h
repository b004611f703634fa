#pragma once

#include <QString>

// Files as earlier releases of the program left them, at their stored schema version, with a few
// rows each. Up to version 3 rows are keyed by integers and refer to each other by those integers.
// extraSql runs last, on a connection without foreign-key enforcement, to bend a file for one test.
class LegacyFiles {
public:
    static void writeVersion1(const QString& path, const QString& extraSql = {});
    static void writeVersion3(const QString& path, const QString& extraSql = {});
    // Versions 5 and 8 already have ULID text ids and sync tables; version 5 lacks the batch donor,
    // the partner transfers, the stock-movement condition and the payment columns of sales (its
    // purchases already carry theirs). Version 8 lacks only the two business phones of transfers
    // unless withTransferPhones.
    static void writeVersion5(const QString& path, const QString& extraSql = {});
    static void writeVersion8(const QString& path, bool withTransferPhones, const QString& extraSql = {});
};
