#include "core/database/text_pool.h"

QString TextPool::shared(const QString& text) {
    // A null text stays null: it stands for a NULL column, which an empty one does not.
    if (text.isNull())
        return text;
    return *_texts.insert(text);
}

std::optional<QString> TextPool::shared(const std::optional<QString>& text) {
    if (!text)
        return text;
    return shared(*text);
}
