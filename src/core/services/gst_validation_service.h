#pragma once

#include <QChar>
#include <QString>

#include <optional>

// Checks a GSTIN where a user types one (the customer and supplier forms and their stores) and where
// the cloud makes the shop's own registration. Text is trimmed and upper-cased first, so a GSTIN
// typed in lower case is the same GSTIN.
class GstValidationService {
public:
    static inline const QString invalidFormText =
        QStringLiteral("Enter a valid GSTIN: 15 characters such as 29AAGCS1234K1Z7.");
    static inline const QString wrongCheckText =
        QStringLiteral("Enter a valid GSTIN: its last character does not match.");

    // 15 characters: a known state code, the PAN (five letters, four digits, a letter), a registration
    // number 1-9 or A-Z, "Z", and the check character of the first fourteen.
    static bool isValidGstin(const QString& text);
    // The form without the check character: the shape and a known state code.
    static bool hasGstinForm(const QString& text);
    // Typed as a GSTIN: 15 characters beginning with two digits. Such a registration number of a shop
    // must be a valid GSTIN; any other text is a registration number of another kind.
    static bool isMeantAsGstin(const QString& text);
    // The check character of the first fourteen characters (digits and A-Z), or none when `text` is
    // shorter or holds another character. Each character's value (0-9, A-Z as 10-35) is multiplied by
    // 1 and 2 alternately from the first; the quotient and remainder of each product by 36 are summed;
    // the check is (36 - sum mod 36) mod 36.
    static std::optional<QChar> checkCharacter(const QString& text);
    // Why a typed GSTIN cannot be stored for a party of `stateCode` (none: any state), or none when it
    // can. An empty GSTIN is for the caller to judge. The GSTIN's first two digits are its state.
    static std::optional<QString> refusal(const QString& gstin, const std::optional<QString>& stateCode);
    // The sentence for a party whose state is not the one its GSTIN names.
    static QString stateMismatchText(const QString& gstinStateCode);
};
