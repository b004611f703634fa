#include "command_line.h"

// shellapi.h needs the declarations of windows.h before it.
#include <windows.h>

#include <shellapi.h>

#include <cwchar>

namespace {
// The longest command line Windows accepts; nothing beyond it can be an argument.
constexpr size_t kMaxTextUnits = 32767;
} // namespace

std::vector<std::string> CommandLineArgumentsUtf8() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return {};
    std::vector<std::string> result;
    for (int i = 1; i < count; ++i)
        result.push_back(ToUtf8(arguments[i]));
    LocalFree(arguments);
    return result;
}

std::string ToUtf8(const wchar_t* text) {
    if (!text)
        return {};
    const int units = static_cast<int>(wcsnlen(text, kMaxTextUnits));
    const int length =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, nullptr, 0, nullptr, nullptr);
    if (length == 0)
        return {};
    std::string result(static_cast<size_t>(length), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, result.data(), length, nullptr,
                            nullptr) == 0)
        return {};
    return result;
}
