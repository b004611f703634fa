/*
 * Checks the conversion of wide command-line text to UTF-8: valid text of one to four bytes per
 * character, malformed surrogates, a null pointer and overlong input.
 */
#include <gtest/gtest.h>

#include <string>

#include "command_line.h"

namespace {
struct Conversion {
    const char* name;
    std::wstring utf16;
    std::string utf8;
};

// One bad surrogate empties the whole result: 'a', a lone 0xD800 and 'b' give "", not "ab".
TEST(CommandLineText, ConvertsUtf16ToUtf8AndRejectsInvalidText) {
    const Conversion cases[] = {
        {"plain", L"plain", "plain"},
        {"empty", L"", ""},
        {"accents", L"caf\u00e9 cr\u00e8me", "caf\xc3\xa9 cr\xc3\xa8me"},
        {"devanagari", L"\u0926\u0941\u0915\u093e\u0928",
         "\xe0\xa4\xa6\xe0\xa5\x81\xe0\xa4\x95\xe0\xa4\xbe\xe0\xa4\xa8"},
        {"rupee sign", L"\u20b9500",
         "\xe2\x82\xb9"
         "500"},
        {"surrogate pair", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xf0\x9f\x98\x80"},
        {"unpaired high surrogate", std::wstring{L'a', wchar_t(0xD800), L'b'}, ""},
        {"unpaired low surrogate", std::wstring{wchar_t(0xDC00)}, ""},
        {"pair in the wrong order", std::wstring{wchar_t(0xDE00), wchar_t(0xD83D)}, ""},
    };
    for (const Conversion& conversion : cases)
        EXPECT_EQ(ToUtf8(conversion.utf16.c_str()), conversion.utf8) << conversion.name;
}

TEST(CommandLineText, AbsentTextIsEmpty) {
    EXPECT_EQ(ToUtf8(nullptr), "");
}

TEST(CommandLineText, ReadsAtMostTheLongestCommandLine) {
    // Longer than the 32767 characters that are read; 'x' takes one byte in UTF-8, so the expected
    // result has that many bytes too.
    const std::wstring text(40000, L'x');
    EXPECT_EQ(ToUtf8(text.c_str()), std::string(32767, 'x'));
}
} // namespace
