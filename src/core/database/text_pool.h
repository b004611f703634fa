#pragma once

#include <QSet>
#include <QString>

#include <optional>

// Equal texts of one long read share one string. A year's records repeat their dates, states,
// payment methods, product names and batch numbers thousands of times, and each copy read from the
// file would otherwise hold its own allocation for as long as the list is shown.
class TextPool {
public:
    // The pooled string equal to `text`: `text` itself the first time it is seen.
    QString shared(const QString& text);
    std::optional<QString> shared(const std::optional<QString>& text);
    // Replaces each text with its pooled equal.
    template <class... Texts> void share(Texts&... texts) { ((texts = shared(texts)), ...); }

private:
    QSet<QString> _texts;
};
