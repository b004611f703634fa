/*
 * Checks which attribute calls a Win32Window makes for its title bar as the user's light theme
 * value in the registry changes. The fixture swaps the attribute setter for a recorder that
 * appends to the shared calls vector, and puts the former setter back afterwards. A test writes or
 * removes the registry value, opens a window or sends it a colourisation message, and then
 * inspects calls. The value has to be in place before that step, because the window reads it at
 * those moments.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "title_bar_theme.h"
#include "win32_window.h"

namespace {
constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightThemeValue[] = L"AppsUseLightTheme";
constexpr DWORD kDarkModeAttribute = 20;

struct AttributeCall {
    HWND window;
    DWORD attribute;
    BOOL value;
    DWORD size;
};

std::vector<AttributeCall> calls;

// Copies the BOOL out during the call, because the pointer need not stay valid after it returns.
HRESULT WINAPI RecordAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
    calls.push_back({window, attribute, *static_cast<const BOOL*>(value), size});
    return S_OK;
}

// Wine keeps the attribute but never draws it, so the calls are watched instead of the title bar.
class TitleBarTheme : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        previous_ = SetWindowAttributeSetter(&RecordAttribute);
        RemoveValue();
    }

    void TearDown() override {
        RemoveValue();
        SetWindowAttributeSetter(previous_);
    }

    static void SetDword(DWORD value) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue, REG_DWORD, &value,
                                  sizeof(value)),
                  ERROR_SUCCESS);
    }

    static void SetText(const wchar_t* text) {
        // The byte count takes in the terminating null: L"0" gives (1 + 1) * 2 = 4 bytes.
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue, REG_SZ, text,
                                  static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    static void RemoveValue() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue); }

private:
    WindowAttributeSetter previous_ = nullptr;
};

struct ThemeCase {
    const char* name;
    std::optional<DWORD> light_theme;
    std::optional<BOOL> dark_title_bar; // none: the attribute is left alone
};

TEST_F(TitleBarTheme, FollowsTheAppsLightThemeValueWhenTheWindowOpens) {
    const ThemeCase cases[] = {
        {"dark apps", 0, TRUE},
        {"light apps", 1, FALSE},
        {"any other value is light", 2, FALSE},
        {"no value", std::nullopt, std::nullopt},
    };
    for (const ThemeCase& theme : cases) {
        calls.clear();
        // Clears the value of the row before; without this the row with no value would still find
        // the 2.
        RemoveValue();
        if (theme.light_theme)
            SetDword(*theme.light_theme);
        Win32Window window;
        ASSERT_TRUE(window.Open(L"theme", {10, 10}, {320, 200})) << theme.name;
        if (!theme.dark_title_bar) {
            EXPECT_TRUE(calls.empty()) << theme.name;
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << theme.name;
        EXPECT_EQ(calls[0].window, window.GetHandle()) << theme.name;
        EXPECT_EQ(calls[0].attribute, kDarkModeAttribute) << theme.name;
        EXPECT_EQ(calls[0].value, *theme.dark_title_bar) << theme.name;
        EXPECT_EQ(calls[0].size, 4u) << theme.name;
    }
}

TEST_F(TitleBarTheme, IgnoresAValueThatIsNotADword) {
    // Stored with its null this text is four bytes, as long as a DWORD, so only the registry type
    // tells them apart.
    SetText(L"0");
    Win32Window window;
    ASSERT_TRUE(window.Open(L"theme", {10, 10}, {320, 200}));
    EXPECT_TRUE(calls.empty());
}

TEST_F(TitleBarTheme, ReadsTheSettingAgainWhenTheColourisationChanges) {
    Win32Window window;
    ASSERT_TRUE(window.Open(L"theme", {10, 10}, {320, 200}));
    // With no value the opening makes no call, so the counts of 1 and 2 below come from the two
    // messages alone.
    ASSERT_TRUE(calls.empty());

    SetDword(0);
    SendMessageW(window.GetHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].value, TRUE);

    SetDword(1);
    SendMessageW(window.GetHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].value, FALSE);
}
} // namespace
