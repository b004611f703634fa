#pragma once

#include "core/database/contains_index.h"
#include "core/models/ledger_entry.h"

#include <QList>
#include <QString>

#include <vector>

class ContainsMatcher;

// The searchable texts of the loaded ledger lines, each text held once. A document posts several lines
// with one reference and one narration, and the few accounts repeat on every line, so the index holds
// each distinct reference and narration pair once and the accounts apart; a line matches when its
// pair or its account does, which is what the query's LIKE on the three columns answers.
class LedgerSearchIndex {
public:
    LedgerSearchIndex() = default;
    explicit LedgerSearchIndex(const QList<LedgerEntry>& lines);

    // The lines, in order, that the search lets through: of every line, or of `among` only.
    QList<qsizetype> matching(const ContainsMatcher& search) const;
    QList<qsizetype> matching(const ContainsMatcher& search, const QList<qsizetype>& among) const;

private:
    struct Keys {
        quint32 texts;
        quint32 account;
    };
    // Whether each distinct pair and each account holds the search.
    std::vector<char> textsHit(const ContainsMatcher& search) const;
    std::vector<char> accountsHit(const ContainsMatcher& search) const;

    // One row per distinct reference and narration pair.
    ContainsIndex _texts;
    QList<QString> _accounts;
    // Per line, its pair's row of _texts and its account's place in _accounts.
    std::vector<Keys> _lines;
};
