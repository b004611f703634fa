// Runs the built program as the user would, from a working folder of its own, and reads its resources.
#include <windows.h>
#include <winver.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"

namespace {
namespace fs = std::filesystem;

constexpr wchar_t kWindowClass[] = L"VINTREL_RUNNER_WIN32_WINDOW";
constexpr ULONGLONG kLimitMs = 60000;

// A null module names the running executable, so the result does not depend on the current folder.
fs::path TestProgramFolder() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path();
}

fs::path ProgramPath() {
    return TestProgramFolder() / L"tembro_retail_erp.exe";
}

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchFolder {
public:
    // The process id keeps test programs that run at the same time apart, and the first removal
    // clears what an earlier process with the same id left behind. A failure here throws, so the
    // test does not go on without its folder.
    explicit ScratchFolder(const wchar_t* name) {
        path_ = fs::temp_directory_path() /
                (std::wstring(L"host_tests_") + name + L"_" + std::to_wstring(GetCurrentProcessId()));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        // With an error code a failed removal, say of a file still in use, does not throw out of
        // the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

struct FoundWindow {
    DWORD process_id;
    HWND window;
};

// Called for one top-level window after another. FALSE stops the enumeration at the first window
// that passes all three tests, TRUE asks for the next one.
BOOL CALLBACK FindVisibleProgramWindow(HWND window, LPARAM lparam) {
    auto* found = reinterpret_cast<FoundWindow*>(lparam);
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    wchar_t class_name[64] = {};
    GetClassNameW(window, class_name, 64);
    if (process_id == found->process_id && wcscmp(class_name, kWindowClass) == 0 && IsWindowVisible(window)) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

HWND VisibleProgramWindow(DWORD process_id) {
    FoundWindow found{process_id, nullptr};
    // EnumWindows also returns FALSE when the callback stops it, so its result would not tell a
    // match from a failure. The window field is read instead and is still null when nothing
    // matched.
    EnumWindows(&FindVisibleProgramWindow, reinterpret_cast<LPARAM>(&found));
    return found.window;
}

// A started copy of the program; the test waits for its window or its end.
class RunningProgram {
public:
    RunningProgram(const fs::path& program, const std::wstring& arguments, const fs::path& working_folder) {
        // The program's path is quoted so that a space in it does not split it, while the
        // arguments go in as given and must bring their own quotes. CreateProcessW may write into
        // the command line, so it needs a string that can be changed.
        std::wstring command_line = L"\"" + program.wstring() + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        // Started as if from a minimised shortcut: the window must still come up in the normal state.
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOWMINNOACTIVE;
        started_ = CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  working_folder.c_str(), &startup, &process_) != FALSE;
    }
    ~RunningProgram() {
        if (!started_)
            return;
        // A wait of zero only asks whether the process still runs. A test that gave up early would
        // otherwise leave the program behind.
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    // A copy would close the same two handles a second time.
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // The wait methods use the process handle without checking it, so a test has to assert this
    // first.
    bool started() const { return started_; }

    // The program's window once it is visible; null when the program ended first or the limit passed.
    HWND WaitForVisibleWindow() const {
        const ULONGLONG deadline = GetTickCount64() + kLimitMs;
        while (GetTickCount64() < deadline) {
            if (HWND window = VisibleProgramWindow(process_.dwProcessId))
                return window;
            // This is also the pause between two looks: up to 50 ms, but it ends at once when the
            // process does, so a program that fails at the start does not use up the whole limit.
            if (WaitForSingleObject(process_.hProcess, 50) == WAIT_OBJECT_0)
                return nullptr;
        }
        return nullptr;
    }

    // The exit code once the program has ended, watching meanwhile whether it ever showed a window.
    DWORD WaitForExit(bool* showed_window = nullptr) const {
        const ULONGLONG deadline = GetTickCount64() + kLimitMs;
        while (WaitForSingleObject(process_.hProcess, 20) == WAIT_TIMEOUT) {
            // The flag is only ever raised, so the caller must set it to false beforehand.
            if (showed_window && VisibleProgramWindow(process_.dwProcessId))
                *showed_window = true;
            // Here STILL_ACTIVE means that the limit passed. Its value is 259, so it cannot be
            // taken for the 0 or 1 the tests expect.
            if (GetTickCount64() > deadline)
                return STILL_ACTIVE;
        }
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// Binary mode leaves a carriage return in the line, so a report with CRLF line ends would not
// match. A file that is missing gives no lines at all.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Sets a variable in this process for the children it starts while the object lives. The end
// deletes the variable and does not bring back an earlier value. Only the pointer to the name is
// kept, so the name must outlive the object, as a literal does.
class EnvironmentVariable {
public:
    EnvironmentVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~EnvironmentVariable() { SetEnvironmentVariableW(name_, nullptr); }

private:
    const wchar_t* name_;
};

TEST(WindowsProgram, ShowsItsWindowPassesItsArgumentsAndExitsWithZeroWhenClosed) {
    ScratchFolder working(L"working");
    const fs::path received = working.path() / L"arguments.txt";
    // Must come before the start, because a child gets its copy of the environment when it is
    // created.
    EnvironmentVariable report(L"HOST_TEST_ARGUMENTS_FILE", received.wstring());

    // Half of a surrogate pair, which has no UTF-8 form. The expected lines show it arriving as an
    // empty argument that still counts.
    const std::wstring unpaired{wchar_t(0xD800)};
    const std::wstring arguments =
        L"plain \"caf\u00e9 cr\u00e8me\" \u0926\u0941\u0915\u093e\u0928 \U0001F600 " + unpaired +
        L" \u20b9500";
    RunningProgram program(ProgramPath(), arguments, working.path());
    ASSERT_TRUE(program.started());

    HWND window = program.WaitForVisibleWindow();
    ASSERT_NE(window, nullptr);
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    EXPECT_STREQ(title, L"Tembro Razado RUR");
    EXPECT_NE(GetWindow(window, GW_CHILD), nullptr);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_FALSE(IsZoomed(window));

    // Posted and not sent, so this thread does not block on the other process and goes straight to
    // the wait that has a limit.
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);

    // The count comes first, then one argument a line in UTF-8; the quoted pair of words is one
    // argument, which makes six. The last text is in two literals because a hex escape swallows
    // all hex digits after it, and the 500 would become part of the escape.
    const std::vector<std::string> expected = {
        "6",
        "plain",
        "caf\xc3\xa9 cr\xc3\xa8me",
        "\xe0\xa4\xa6\xe0\xa5\x81\xe0\xa4\x95\xe0\xa4\xbe\xe0\xa4\xa8",
        "\xf0\x9f\x98\x80",
        "",
        "\xe2\x82\xb9"
        "500",
    };
    EXPECT_EQ(ReadLines(received), expected);
}

TEST(WindowsProgram, WithoutItsApplicationLibraryExitsWithOneAndShowsNoWindow) {
    // The program alone in its folder; the working folder holds an application library, which must not
    // be taken: the data folder is the one beside the executable.
    ScratchFolder installed(L"installed");
    ScratchFolder working(L"working");
    fs::copy_file(ProgramPath(), installed.path() / L"tembro_retail_erp.exe");
    // The engine library goes along so that its absence is not what ends the program.
    fs::copy_file(TestProgramFolder() / L"vintrel_engine.dll", installed.path() / L"vintrel_engine.dll");
    fs::create_directories(working.path() / L"data");
    fs::copy_file(TestProgramFolder() / L"data" / L"app.so", working.path() / L"data" / L"app.so");

    RunningProgram program(installed.path() / L"tembro_retail_erp.exe", L"", working.path());
    ASSERT_TRUE(program.started());
    bool showed_window = false;
    EXPECT_EQ(program.WaitForExit(&showed_window), 1u);
    EXPECT_FALSE(showed_window);
}

// The block's key is language 0409 and code page 04e4, which is 1252 in decimal, the pair the
// Translation check expects. A name that is missing or has no text gives an empty string.
std::wstring VersionText(const std::vector<char>& block, const wchar_t* name) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0)
        return {};
    return std::wstring(static_cast<const wchar_t*>(value));
}

// With a length of -1 the count includes the terminating null: "abc" gives 4, so the string gets 3
// characters and the second call writes its null over the string's own terminator. A failed count
// of 0 gives an empty string.
std::wstring Widen(const char* text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring result(static_cast<size_t>(length > 0 ? length - 1 : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, result.data(), length);
    return result;
}

TEST(WindowsProgram, CarriesItsVersionBlock) {
    const std::wstring program = ProgramPath().wstring();
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, block.data()));

    // VerQueryValueW hands out pointers into block, so block has to outlive them.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The version name's three numbers and the build number (1.0.3 and 103 give 1.0.3.103).
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(HOST_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
    const unsigned build = static_cast<unsigned>(std::atoi(HOST_BUILD_NUMBER));
    // MAKELONG takes the low word first. For 1.0.3 and build 103 the upper half of the version is
    // 1 over 0 and the lower half 3 over 103.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(minor, major));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(build, patch));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(minor, major));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(build, patch));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    // Only flags that the mask declares valid count, and none of those may be set, the debug and
    // prerelease marks among them.
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);

    DWORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    EXPECT_EQ(LOWORD(*translation), 0x0409);
    EXPECT_EQ(HIWORD(*translation), 1252);

    // Split at "+", this gives the application its version name and build number.
    const std::wstring version = Widen(HOST_VERSION "+" HOST_BUILD_NUMBER);
    const struct {
        const wchar_t* name;
        std::wstring value;
    } texts[] = {
        {L"ProductVersion", version},
        {L"FileVersion", version},
        {L"ProductName", L"Tembro Razado RUR"},
        {L"FileDescription", L"Tembro Razado RUR"},
        {L"InternalName", L"tembro_retail_erp"},
        {L"OriginalFilename", L"tembro_retail_erp.exe"},
        {L"CompanyName", Widen(HOST_COMPANY_NAME)},
        {L"LegalCopyright", Widen(HOST_LEGAL_NOTICE)},
    };
    for (const auto& text : texts)
        EXPECT_EQ(VersionText(block, text.name), text.value) << ToUtf8(text.name);
}

#pragma pack(push, 2)
// Packed to two bytes an entry takes 14 bytes, as it is stored in the resource; with natural
// alignment it would be padded to 16.
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bits_per_pixel;
    DWORD bytes;
    WORD id;
};
// The entry follows the six header bytes directly, 20 bytes in all. Natural alignment would move
// it to offset 8 and every field would be misread.
struct IconGroup {
    WORD reserved;
    WORD type;
    WORD count;
    IconGroupEntry entries[1];
};
#pragma pack(pop)

// Returns a copy of the bytes, which stays usable after the module is freed; empty when there is
// no such resource.
std::string Resource(HMODULE module, LPCWSTR name, LPCWSTR type) {
    HRSRC found = FindResourceW(module, name, type);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(module, found);
    return std::string(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
}

TEST(WindowsProgram, CarriesItsIconAndManifest) {
    // Loaded as data, so none of the program's code runs and the libraries it needs are not
    // loaded.
    HMODULE module = LoadLibraryExW(ProgramPath().c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);

    const std::string group = Resource(module, MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    ASSERT_GE(group.size(), sizeof(IconGroup));
    IconGroup icons;
    std::memcpy(&icons, group.data(), sizeof(icons));
    ASSERT_EQ(icons.count, 1);
    EXPECT_EQ(icons.entries[0].width, 48);
    EXPECT_EQ(icons.entries[0].height, 48);
    EXPECT_EQ(icons.entries[0].bits_per_pixel, 32);
    // The group only describes its images; the id in the entry leads to the icon resource that
    // holds the picture, here a whole PNG, recognised by its eight-byte signature.
    const std::string image = Resource(module, MAKEINTRESOURCEW(icons.entries[0].id), RT_ICON);
    EXPECT_EQ(image.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    const std::string manifest = Resource(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
    for (const char* expected : {"level=\"asInvoker\"", "uiAccess=\"false\"", ">PerMonitorV2<",
                                 "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
        EXPECT_NE(manifest.find(expected), std::string::npos) << expected;
    FreeLibrary(module);
}
} // namespace
