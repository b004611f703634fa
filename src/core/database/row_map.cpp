#include "core/database/row_map.h"

#include "core/utils/ordered_json_writer.h"

#include <QJsonValue>

RowMap::RowMap(std::initializer_list<Entry> entries) {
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
    for (const auto& e : _entries)
        if (e.first == column)
            return &e.second;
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
    OrderedJsonWriter::Pairs pairs;
    pairs.reserve(_entries.size());
    for (const auto& e : _entries)
        pairs.append({e.first, e.second.toJson()});
    return OrderedJsonWriter::object(pairs);
}
