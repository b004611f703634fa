#pragma once

#include <QString>

#include <optional>

class SqlConnection;

// The rules every writer applies to the numbers it is about to store, called before anything is
// written. A value that breaks one throws StoreRefusal with a sentence that names the field
// ("Selling price must be a number."), so no file ever holds an infinite, NaN or senseless number
// that the sync would carry to the cloud and to partner businesses.
class FieldCheck {
public:
    // Prices, amounts and discounts stay below this (ten thousand crore rupees).
    static constexpr double kMaxAmount = 1e11;
    // Quantities and stock levels stay below this.
    static constexpr double kMaxQuantity = 1e9;

    // Any finite number: for values whose range the writer checks itself.
    static void number(const QString& field, double value);
    // A finite amount from 0 to kMaxAmount.
    static void amount(const QString& field, double value);
    static void amount(const QString& field, const std::optional<double>& value);
    // A finite quantity above 0 and at most kMaxQuantity.
    static void quantity(const QString& field, double value);
    // A finite stock level from 0 to kMaxQuantity (opening stock, reorder level).
    static void stockLevel(const QString& field, double value);
    // A finite percentage from 0 to 100 (cess, and the rates a bill line already carries).
    static void percent(const QString& field, double value);
    // One of the active GST rates the file's rate table holds; a file without any accepts 0 to 100.
    static void gstRate(SqlConnection& db, const QString& field, double value);
};
