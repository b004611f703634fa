#include "core/database/contains_matcher.h"

namespace {
char16_t foldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

bool startsPair(QStringView text, qsizetype at) {
    return at + 1 < text.size() && QChar::isHighSurrogate(text[at].unicode()) &&
           QChar::isLowSurrogate(text[at + 1].unicode());
}
} // namespace

ContainsMatcher::ContainsMatcher(const QString& searchText) {
    const QString search = searchText.trimmed();
    _blank = search.isEmpty();
    QString folded;
    folded.reserve(search.size());
    for (const QChar c : search)
        folded.append(QChar(foldAscii(c.unicode())));
    for (const QString& piece : folded.split(QLatin1Char('%'), Qt::SkipEmptyParts))
        _segments.append(piece);
}

qsizetype ContainsMatcher::matchAt(QStringView text, qsizetype at, QStringView segment) {
    qsizetype i = at;
    for (qsizetype k = 0; k < segment.size(); ++k) {
        if (i >= text.size())
            return -1;
        if (segment[k] == u'_') {
            // One character, which in UTF-16 may take two code units.
            i += startsPair(text, i) ? 2 : 1;
            continue;
        }
        if (foldAscii(text[i].unicode()) != segment[k].unicode())
            return -1;
        ++i;
    }
    return i;
}

qsizetype ContainsMatcher::find(QStringView text, qsizetype from, QStringView segment) {
    const char16_t first = segment.isEmpty() ? u'_' : segment[0].unicode();
    if (first != u'_' && !QChar::isLowSurrogate(first)) {
        // Most places fail on their first character, so look for it first. A match never starts
        // inside a surrogate pair, and such a place cannot hold this first character either, so every
        // code unit may be tried.
        const char16_t upper = first >= u'a' && first <= u'z' ? char16_t(first - (u'a' - u'A')) : first;
        const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
        for (qsizetype at = from; at < text.size(); ++at) {
            if (units[at] != first && units[at] != upper)
                continue;
            const qsizetype end = matchAt(text, at, segment);
            if (end >= 0)
                return end;
        }
        return -1;
    }
    for (qsizetype at = from; at < text.size(); at += startsPair(text, at) ? 2 : 1) {
        const qsizetype end = matchAt(text, at, segment);
        if (end >= 0)
            return end;
    }
    return -1;
}

bool ContainsMatcher::matches(QStringView text) const {
    if (_blank)
        return true;
    // "%a%b%": taking each piece at its leftmost place leaves the most room for the pieces after it.
    qsizetype position = 0;
    for (const QString& segment : _segments) {
        position = find(text, position, segment);
        if (position < 0)
            return false;
    }
    return true;
}
