#pragma once

#include <QString>

#include <optional>

class SqlConnection;

// Numbers of the documents this device issues: sale invoices, credit notes and the purchase bills it
// numbers itself. Every business file on a device has a series code of its own (three characters of
// A-Z and 2-9 without I and O, chosen at random when the file first needs a number and kept in the
// file's sync bookkeeping, never pushed), so two tills of one shop can bill offline without ever
// issuing the same number. A number is the kind's prefix, the code and a seven-digit serial that never
// restarts: "INV-K7P-0000001", at most 16 characters as GST invoice numbers must be. Numbers written
// in an older form stay as they are.
class DocumentSeries {
public:
    enum class Kind { saleInvoice, creditNote, purchaseBill };

    static inline const QString codeKey = QStringLiteral("document_series_code");
    static constexpr int serialDigits = 7;

    // The series of the kind in this file, e.g. "INV-K7P"; chooses and stores the code on first use,
    // through the given open transaction.
    static QString series(SqlConnection& tx, Kind kind);
    // The next number of the kind, read and counted inside the writing transaction.
    static QString nextNumber(SqlConnection& tx, Kind kind);
    // SQL giving the series of the number in `numberColumn` (a column or an expression of the caller's
    // own): "INV-K7P" for a number of this form, the bare prefix ("INV") for one of the older form.
    static QString seriesSql(const QString& numberColumn, Kind kind);
    // The code of the current business file, or none before its first number (settings show it).
    static std::optional<QString> storedCode();

private:
    static QString code(SqlConnection& tx);
    static bool codeIsUsed(SqlConnection& tx, const QString& code);
};
