/*
 * Walks the JSON text once from the front to learn the order in which one member's object names
 * its own members. The outer loop reads each top-level name, then either collects the keys of the
 * wanted object or skips the value. The scanner's methods share one position, so each must leave
 * it just past what it accepted for the next to continue correctly.
 */
#include "core/utils/json_member_order.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

namespace {
// A forward-only reader over well-formed JSON text; every step returns false on anything unexpected.
class Scanner {
public:
    // Keeps a reference, not a copy: the text must outlive the scanner.
    explicit Scanner(const QString& text) : _text(text) {}

    // On a mismatch only white space has been passed, so the caller can go on to try another
    // character.
    bool consume(QChar expected) {
        skipSpace();
        if (_pos >= _text.size() || _text.at(_pos) != expected)
            return false;
        ++_pos;
        return true;
    }

    bool peek(QChar expected) {
        skipSpace();
        return _pos < _text.size() && _text.at(_pos) == expected;
    }

    // A string token, decoded (escapes resolved by Qt's parser).
    std::optional<QString> string() {
        skipSpace();
        const qsizetype start = _pos;
        if (!skipString())
            return std::nullopt;
        // The slice keeps its quotes and is wrapped in an array, giving Qt's parser a whole
        // document to decode.
        const QString raw = _text.mid(start, _pos - start);
        const QJsonDocument doc =
            QJsonDocument::fromJson((QLatin1Char('[') + raw + QLatin1Char(']')).toUtf8());
        if (!doc.isArray() || !doc.array().at(0).isString())
            return std::nullopt;
        return doc.array().at(0).toString();
    }

    bool skipValue() {
        skipSpace();
        if (_pos >= _text.size())
            return false;
        const QChar c = _text.at(_pos);
        if (c == QLatin1Char('"'))
            return skipString();
        if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
            // One depth serves braces and brackets alike, which is enough for well-formed text:
            // {"a":[1]} goes 1, 2, 1, 0 and ends just past the last brace.
            int depth = 0;
            while (_pos < _text.size()) {
                const QChar d = _text.at(_pos);
                // Strings are passed whole, so a brace inside one does not change the depth.
                if (d == QLatin1Char('"')) {
                    if (!skipString())
                        return false;
                    continue;
                }
                if (d == QLatin1Char('{') || d == QLatin1Char('['))
                    ++depth;
                else if (d == QLatin1Char('}') || d == QLatin1Char(']'))
                    --depth;
                ++_pos;
                if (depth == 0)
                    return true;
            }
            return false;
        }
        // Numbers, true, false and null run up to the next delimiter, which stays unread for the
        // caller; their spelling is not checked.
        while (_pos < _text.size() && !QStringLiteral(",}] \t\r\n").contains(_text.at(_pos)))
            ++_pos;
        return true;
    }

    // Member names of the object starting here, each value skipped.
    std::optional<QStringList> objectKeys() {
        QStringList keys;
        if (!consume(QLatin1Char('{')))
            return std::nullopt;
        // An empty object must be caught here, since the loop below demands a key first.
        if (consume(QLatin1Char('}')))
            return keys;
        do {
            const std::optional<QString> key = string();
            if (!key || !consume(QLatin1Char(':')) || !skipValue())
                return std::nullopt;
            // A repeated key keeps its first place, so b, a, b gives b, a.
            if (!keys.contains(*key))
                keys.append(*key);
        } while (consume(QLatin1Char(',')));
        if (!consume(QLatin1Char('}')))
            return std::nullopt;
        return keys;
    }

private:
    void skipSpace() {
        while (_pos < _text.size() && _text.at(_pos).isSpace())
            ++_pos;
    }

    bool skipString() {
        if (_pos >= _text.size() || _text.at(_pos) != QLatin1Char('"'))
            return false;
        for (++_pos; _pos < _text.size(); ++_pos) {
            const QChar c = _text.at(_pos);
            // Steps over the escaped character too, so \" does not end the string.
            if (c == QLatin1Char('\\'))
                ++_pos;
            else if (c == QLatin1Char('"')) {
                ++_pos;
                return true;
            }
        }
        return false;
    }

    const QString& _text;
    qsizetype _pos = 0;
};
} // namespace

QStringList JsonMemberOrder::ofMember(const QString& jsonText, const QString& member) {
    Scanner scanner(jsonText);
    if (!scanner.consume(QLatin1Char('{')) || scanner.consume(QLatin1Char('}')))
        return {};
    QStringList found;
    do {
        const std::optional<QString> key = scanner.string();
        if (!key || !scanner.consume(QLatin1Char(':')))
            return {};
        if (*key == member && scanner.peek(QLatin1Char('{'))) {
            // A repeated member: the last one is the one Qt's parser keeps.
            const std::optional<QStringList> keys = scanner.objectKeys();
            if (!keys)
                return {};
            found = *keys;
        } else if (!scanner.skipValue()) {
            // Text that breaks off or goes wrong discards even names already found.
            return {};
        }
    } while (scanner.consume(QLatin1Char(',')));
    return found;
}
