#pragma once

#include <QString>

#include <variant>

// One cell of an exported report: nothing, a text, a count or an amount. Numbers keep their type so
// the file writes them as numbers and never mistakes them for text.
class ReportCsvCell {
public:
    ReportCsvCell() = default;
    ReportCsvCell(const QString& text) : _value(text) {}
    ReportCsvCell(const char* text) : _value(QString::fromUtf8(text)) {}
    ReportCsvCell(qint64 count) : _value(count) {}
    ReportCsvCell(int count) : _value(qint64(count)) {}
    ReportCsvCell(double amount) : _value(amount) {}

    const std::variant<std::monostate, QString, qint64, double>& value() const { return _value; }

private:
    std::variant<std::monostate, QString, qint64, double> _value;
};
