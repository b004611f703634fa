#pragma once

#include <QString>

#include <optional>

// A phone number as people write it: 10 to 15 digits (a mobile or a landline with its STD code, a
// country code before either), with a "+" in front and blanks, hyphens or brackets between the
// groups. Where a phone is asked for, it is optional: an empty text passes.
class PhoneNumber {
public:
    static inline const QString refusalText = QStringLiteral("Enter a valid phone number");

    // Nothing when `text`, trimmed, is empty or a phone number; else the sentence to show.
    static std::optional<QString> refusal(const QString& text);
};
