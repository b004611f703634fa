/*
 * Finds the rows holding a search in two steps: a row's mask must have all the bits the search
 * needs, and only then does the matcher read its texts. The mask may let a row through for nothing
 * but never drops one that matches. Rows point to spans and spans to the shared buffer, so append,
 * replace and remove must keep starts, spans and masks in step. Texts given up stay in the buffer
 * until it is compacted.
 */
#include "core/database/contains_index.h"

#include "core/database/contains_matcher.h"

namespace {
// The kind of a character as one bit of 64: each ASCII letter (either case) and digit its own, every
// other character one of the rest. A text holding a character has its bit set; two characters sharing
// a bit only let more rows through to the matcher.
quint64 charBit(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return quint64(1) << (c - u'A');
    if (c >= u'a' && c <= u'z')
        return quint64(1) << (c - u'a');
    if (c >= u'0' && c <= u'9')
        return quint64(1) << (26 + c - u'0');
    // Bits 36 to 63 are shared: a space (32) gives 32 % 28 = 4 and so bit 40, as does "<" (60).
    return quint64(1) << (36 + c % 28);
}

// The bits every text the search lets through must hold.
quint64 neededBits(const ContainsMatcher& search) {
    // The search "ab_%7" needs bits 0, 1 and 33. One that is blank or only "%" and "_" needs none,
    // so every row passes the mask.
    quint64 needed = 0;
    for (const QString& segment : search.segments())
        for (const QChar c : segment)
            if (c != u'_')
                needed |= charBit(c.unicode());
    return needed;
}
} // namespace

void ContainsIndex::clear() {
    _units.clear();
    _masks.clear();
    _spans.clear();
    // The leading 0 stays even with no rows: size() is the number of starts less one.
    _rowStarts.assign(1, 0);
    _unusedUnits = 0;
}

void ContainsIndex::reserve(qsizetype rows, qsizetype units) {
    _rowStarts.reserve(std::size_t(rows) + 1);
    _masks.reserve(std::size_t(rows));
    _units.reserve(std::size_t(units));
}

std::vector<ContainsIndex::Span> ContainsIndex::spansOf(std::span<const QStringView> texts) {
    std::vector<Span> spans;
    spans.reserve(texts.size());
    for (const QStringView text : texts) {
        // A null text still takes a span, of size -1, which keeps it apart from an empty text of
        // size 0.
        if (text.isNull()) {
            spans.push_back({});
            continue;
        }
        spans.push_back({quint32(_units.size()), qint32(text.size())});
        const char16_t* begin = text.utf16();
        _units.insert(_units.end(), begin, begin + text.size());
    }
    return spans;
}

quint64 ContainsIndex::maskOf(std::span<const QStringView> texts) {
    quint64 mask = 0;
    for (const QStringView text : texts)
        for (const QChar c : text)
            mask |= charBit(c.unicode());
    return mask;
}

void ContainsIndex::append(std::span<const QStringView> texts) {
    _masks.push_back(maskOf(texts));
    const std::vector<Span> spans = spansOf(texts);
    _spans.insert(_spans.end(), spans.begin(), spans.end());
    // The end of this row is also the start of the next. A row without texts has both equal, and
    // only a blank search lets it through.
    _rowStarts.push_back(quint32(_spans.size()));
}

void ContainsIndex::replace(qsizetype row, std::span<const QStringView> texts) {
    // Made anew from all the texts: a bit of the old mask cannot be cleared alone, as several
    // characters may have set it.
    _masks[std::size_t(row)] = maskOf(texts);
    const auto first = _spans.begin() + _rowStarts[row];
    const auto last = _spans.begin() + _rowStarts[row + 1];
    // A null span's -1 counts as 0, since it holds nothing in the buffer.
    for (auto span = first; span != last; ++span)
        _unusedUnits += std::max<qint32>(span->size, 0);
    const std::vector<Span> spans = spansOf(texts);
    // Taken before the erase, which invalidates first and last. With starts {0, 2, 5}, giving row
    // 0 three texts grows it by 1 and the starts become {0, 3, 6}.
    const qsizetype grown = qsizetype(spans.size()) - (last - first);
    const auto at = _spans.erase(first, last);
    _spans.insert(at, spans.begin(), spans.end());
    if (grown != 0)
        for (std::size_t r = std::size_t(row) + 1; r < _rowStarts.size(); ++r)
            _rowStarts[r] = quint32(qsizetype(_rowStarts[r]) + grown);
    compactIfWasteful();
}

void ContainsIndex::remove(qsizetype row) {
    const auto first = _spans.begin() + _rowStarts[row];
    const auto last = _spans.begin() + _rowStarts[row + 1];
    for (auto span = first; span != last; ++span)
        _unusedUnits += std::max<qint32>(span->size, 0);
    const qsizetype removed = last - first;
    _masks.erase(_masks.begin() + row);
    _spans.erase(first, last);
    // The removed row's start now serves the row after it. From {0, 2, 5, 6}, removing row 1
    // leaves {0, 2, 6}, and taking off its 3 spans gives {0, 2, 3}.
    _rowStarts.erase(_rowStarts.begin() + row + 1);
    for (std::size_t r = std::size_t(row) + 1; r < _rowStarts.size(); ++r)
        _rowStarts[r] = quint32(qsizetype(_rowStarts[r]) - removed);
    compactIfWasteful();
}

void ContainsIndex::compactIfWasteful() {
    // With 100 units, 49 unused ones are left and 50 start a copy, so a copy never moves more
    // units than it drops.
    if (_unusedUnits * 2 < qsizetype(_units.size()))
        return;
    std::vector<char16_t> units;
    units.reserve(_units.size() - std::size_t(_unusedUnits));
    // Only the spans' offsets change; _rowStarts counts spans, not units, and stays valid.
    for (Span& span : _spans) {
        if (span.size < 0)
            continue;
        const auto start = quint32(units.size());
        units.insert(units.end(), _units.begin() + span.start, _units.begin() + span.start + span.size);
        span.start = start;
    }
    _units = std::move(units);
    _unusedUnits = 0;
}

bool ContainsIndex::matches(qsizetype row, const ContainsMatcher& search) const {
    // A blank search passes even a row of null texts; "%" alone needs one text that is not null.
    if (search.isBlank())
        return true;
    for (quint32 s = _rowStarts[row]; s < _rowStarts[row + 1]; ++s) {
        const Span& span = _spans[s];
        // One text must hold the whole search, though the mask joins the letters of all the row's
        // texts.
        if (span.size >= 0 && search.matches(QStringView(_units.data() + span.start, span.size)))
            return true;
    }
    return false;
}

QList<qsizetype> ContainsIndex::matching(const ContainsMatcher& search) const {
    const quint64 needed = neededBits(search);
    QList<qsizetype> rows;
    for (qsizetype row = 0; row < size(); ++row)
        if ((_masks[std::size_t(row)] & needed) == needed && matches(row, search))
            rows.append(row);
    return rows;
}

// The result keeps the order of `among`, whose rows must be below size(): they index the masks
// unchecked.
QList<qsizetype> ContainsIndex::matching(const ContainsMatcher& search, const QList<qsizetype>& among) const {
    const quint64 needed = neededBits(search);
    QList<qsizetype> rows;
    for (const qsizetype row : among)
        if ((_masks[std::size_t(row)] & needed) == needed && matches(row, search))
            rows.append(row);
    return rows;
}
