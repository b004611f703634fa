/*
 * Builds a deduplicated search index over ledger lines and answers which lines a search lets
 * through. The constructor gives each line two small numbers: its pair's row in _texts and its
 * account's place in _accounts. A search tests each distinct text once and flags the hits, and
 * matching() then settles a line with two lookups instead of comparing its texts. Results are
 * positions in the list the index was built from, so they mean nothing for another list.
 */
#include "features/ledger/presentation/providers/ledger_search_index.h"

#include "core/database/contains_matcher.h"
#include "core/database/database_worker.h"

#include <QHash>

#include <array>
#include <utility>

namespace {
// The columns are never NULL, so an empty text is still a text that "%" matches.
QStringView searchText(const QString& value) {
    // The view of a null QString is itself null; the literal gives an empty view that is not null.
    return value.isNull() ? QStringView(u"") : QStringView(value);
}
} // namespace

LedgerSearchIndex::LedgerSearchIndex(const QList<LedgerEntry>& lines) {
    QHash<std::pair<QString, QString>, quint32> textsRow;
    QHash<QString, quint32> accountPlace;
    // The line that first carries each pair, so the index is sized exactly before it is filled: it
    // stays as long as the lines.
    QList<qsizetype> firsts;
    // Counts the text length of the distinct pairs only: three lines sharing "V1" and "Rent" add 2
    // + 4 = 6 once.
    qsizetype units = 0;
    _lines.reserve(std::size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Built on the database worker after a read: a stop of that read stops the build too.
        DatabaseWorker::checkStop();
        const LedgerEntry& line = lines.at(i);
        const std::pair<QString, QString> pair{line.reference, line.description};
        auto texts = textsRow.constFind(pair);
        if (texts == textsRow.cend()) {
            texts = textsRow.insert(pair, quint32(firsts.size()));
            firsts.append(i);
            units += line.reference.size() + line.description.size();
        }
        auto account = accountPlace.constFind(line.account);
        if (account == accountPlace.cend()) {
            account = accountPlace.insert(line.account, quint32(_accounts.size()));
            _accounts.append(line.account);
        }
        // Runs for repeated pairs too, so a line's position here equals its position in the list.
        // Pairs A, A, B with accounts Cash, Sales, Cash give {0,0}, {0,1}, {1,0}.
        _lines.push_back(Keys{*texts, *account});
    }
    // Rows are appended in the order of firsts, the order in which textsRow numbered the pairs;
    // any other order would point the stored keys at the wrong texts.
    _texts.reserve(firsts.size(), units);
    for (const qsizetype i : std::as_const(firsts)) {
        const LedgerEntry& line = lines.at(i);
        const std::array<QStringView, 2> both{searchText(line.reference), searchText(line.description)};
        _texts.append(both);
    }
}

std::vector<char> LedgerSearchIndex::textsHit(const ContainsMatcher& search) const {
    std::vector<char> hit(std::size_t(_texts.size()), 0);
    for (const qsizetype row : _texts.matching(search))
        hit[std::size_t(row)] = 1;
    return hit;
}

std::vector<char> LedgerSearchIndex::accountsHit(const ContainsMatcher& search) const {
    std::vector<char> hit;
    hit.reserve(std::size_t(_accounts.size()));
    for (const QString& account : _accounts)
        hit.push_back(char(search.matches(searchText(account))));
    return hit;
}

QList<qsizetype> LedgerSearchIndex::matching(const ContainsMatcher& search) const {
    const std::vector<char> texts = textsHit(search);
    const std::vector<char> accounts = accountsHit(search);
    QList<qsizetype> rows;
    for (std::size_t line = 0; line < _lines.size(); ++line)
        if (texts[_lines[line].texts] || accounts[_lines[line].account])
            rows.append(qsizetype(line));
    return rows;
}

QList<qsizetype> LedgerSearchIndex::matching(const ContainsMatcher& search,
                                             const QList<qsizetype>& among) const {
    // The distinct texts are all tested again; only the walk over lines is shortened. The order of
    // `among` is kept, and each of its positions must lie within _lines, since the access is
    // unchecked.
    const std::vector<char> texts = textsHit(search);
    const std::vector<char> accounts = accountsHit(search);
    QList<qsizetype> rows;
    for (const qsizetype line : among) {
        const Keys& keys = _lines[std::size_t(line)];
        if (texts[keys.texts] || accounts[keys.account])
            rows.append(line);
    }
    return rows;
}
