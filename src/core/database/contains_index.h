#pragma once

#include <QList>
#include <QStringView>

#include <span>
#include <vector>

class ContainsMatcher;

// The searchable texts of a list held in memory, copied side by side into one buffer. A keystroke's
// search then reads them in one pass through memory instead of following every record's strings
// around the heap, which on tens of thousands of records costs more than the matching itself.
// Each row holds the texts of one record, in the record's order; a null text is a NULL column, which
// no search matches. Each row also keeps a mask of the kinds of character its texts hold, so a search
// passes over the rows that lack one of its letters without reading their texts.
class ContainsIndex {
public:
    void clear();
    void reserve(qsizetype rows, qsizetype units);
    qsizetype size() const { return qsizetype(_rowStarts.size()) - 1; }

    void append(std::span<const QStringView> texts);
    // A record changed in place or was dropped; the rows after it keep their order.
    void replace(qsizetype row, std::span<const QStringView> texts);
    void remove(qsizetype row);

    // Whether any text of `row` holds the search; a blank search lets every row through.
    bool matches(qsizetype row, const ContainsMatcher& search) const;
    // The rows, in order, that the search lets through: of every row, or of `among` only.
    QList<qsizetype> matching(const ContainsMatcher& search) const;
    QList<qsizetype> matching(const ContainsMatcher& search, const QList<qsizetype>& among) const;

private:
    // 32-bit offsets: a list's searchable texts stay far below 2^31 characters, and a year of
    // invoices or ledger lines holds millions of spans.
    struct Span {
        quint32 start = 0;
        // -1 for a null text.
        qint32 size = -1;
    };
    std::vector<Span> spansOf(std::span<const QStringView> texts);
    static quint64 maskOf(std::span<const QStringView> texts);
    // Copies the live texts into a fresh buffer once replaced ones fill half of it.
    void compactIfWasteful();

    std::vector<char16_t> _units;
    std::vector<Span> _spans;
    // Row r's texts are _spans[_rowStarts[r]] up to _spans[_rowStarts[r + 1]].
    std::vector<quint32> _rowStarts{0};
    // Row r's characters, one bit per kind (charBit in the source).
    std::vector<quint64> _masks;
    qsizetype _unusedUnits = 0;
};
