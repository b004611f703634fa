/*
 * Keeps a row as a flat list of name and value pairs and finds a column by comparing names one by
 * one. set() overwrites in place, so a column keeps the position it first got, and toJsonText()
 * writes the keys in that same order. A plain lookup costs time in proportion to the row's width;
 * the find() that takes a start position cuts this for readers that go in column order.
 */
#include "core/database/row_map.h"

#include "core/utils/ordered_json_writer.h"

RowMap::RowMap(std::initializer_list<Entry> entries) {
    // A name given twice keeps its first position and takes the last value.
    for (const auto& e : entries)
        set(e.first, e.second);
}

bool RowMap::contains(const QString& column) const {
    for (const auto& e : _entries)
        if (e.first == column)
            return true;
    return false;
}

SqlValue RowMap::value(const QString& column) const {
    for (const auto& e : _entries)
        if (e.first == column)
            return e.second;
    return SqlValue();
}

const SqlValue* RowMap::find(QLatin1StringView column) const {
    qsizetype from = 0;
    return find(column, from);
}

const SqlValue* RowMap::find(QLatin1StringView column, qsizetype& from) const {
    const qsizetype count = _entries.size();
    // A start left at the end by the previous lookup, or lying past a shorter row, begins again at
    // 0.
    qsizetype at = from < count ? from : 0;
    // Counts the cells looked at, so the wrap ends after one full round. With columns a, b, c and
    // from = 2, looking for a compares c, then a, and leaves from = 1. A miss leaves from
    // unchanged.
    for (qsizetype looked = 0; looked < count; ++looked) {
        const Entry& entry = _entries.at(at);
        if (entry.first == column) {
            from = at + 1;
            return &entry.second;
        }
        if (++at == count)
            at = 0;
    }
    return nullptr;
}

void RowMap::set(const QString& column, const SqlValue& value) {
    for (auto& e : _entries) {
        if (e.first == column) {
            e.second = value;
            return;
        }
    }
    _entries.append({column, value});
}

void RowMap::remove(const QString& column) {
    // append() can put a name in twice, so every match is removed.
    _entries.removeIf([&](const Entry& e) { return e.first == column; });
}

QStringList RowMap::columns() const {
    QStringList names;
    names.reserve(_entries.size());
    for (const auto& e : _entries)
        names.append(e.first);
    return names;
}

QString RowMap::toJsonText() const {
    // Written straight from the cells (the text equals OrderedJsonWriter::object of their toJson()):
    // a checkout writes a payload per row, and going through Qt's JSON values costs more than the rest
    // of the outbox bookkeeping.
    QString out;
    out.reserve(32 * _entries.size() + 2);
    out += QLatin1Char('{');
    for (qsizetype i = 0; i < _entries.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        const auto& [column, value] = _entries.at(i);
        OrderedJsonWriter::appendString(out, column);
        out += QLatin1Char(':');
        switch (value.type()) {
        case SqlValue::Type::Integer:
            OrderedJsonWriter::appendInteger(out, value.integer());
            break;
        case SqlValue::Type::Real:
            OrderedJsonWriter::appendNumber(out, value.real(), column);
            break;
        case SqlValue::Type::Text:
            OrderedJsonWriter::appendString(out, value.text());
            break;
        case SqlValue::Type::Blob:
            // JSON has no binary type, so the bytes go out as Base64 text.
            OrderedJsonWriter::appendString(out, QString::fromLatin1(value.bytes().toBase64()));
            break;
        case SqlValue::Type::Null:
            out += QLatin1String("null");
            break;
        }
    }
    out += QLatin1Char('}');
    return out;
}
