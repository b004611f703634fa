#pragma once

#include <QString>

// Checks the form of a GSTIN for the customer and supplier forms. The check character is not
// verified: the form alone is what the forms promise.
class GstValidationService {
public:
    // Trimmed and upper-cased: 15 characters, state code, PAN (five letters, four digits, a letter),
    // a registration number 1-9 or A-Z, "Z", a digit or letter; the state code must be a known state.
    static bool isValidGstin(const QString& text);
};
