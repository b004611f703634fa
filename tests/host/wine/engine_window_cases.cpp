/*
 * Runs the engine window against real Win32 messages, from opening through the first frame,
 * resizing and DPI changes to closing. Each test opens a window through the fixture, whose thread
 * hook records top-level windows being shown, and then either sends messages directly or lets the
 * message pump run. Window handles, visibility and the registration of the window class are the
 * evidence the tests compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine_project.h"
#include "engine_window.h"
#include "message_pump.h"

namespace {
constexpr wchar_t kWindowClass[] = L"VINTREL_RUNNER_WIN32_WINDOW";

// Looks the class up by name in this module, so kWindowClass must equal the name the window
// registers under.
bool ClassRegistered() {
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    return GetClassInfoExW(GetModuleHandleW(nullptr), kWindowClass, &info) != FALSE;
}

RECT ClientRect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

// Every top-level window of this thread that was asked to show itself, seen by a thread hook.
std::vector<HWND> shown_windows;

// Sees messages sent to windows of the hooked thread before their window procedure does. A nonzero
// wParam of WM_SHOWWINDOW means showing, not hiding, and the style test leaves out child windows
// such as the engine view.
LRESULT CALLBACK WatchShowWindow(int code, WPARAM wparam, LPARAM lparam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (code == HC_ACTION && call->message == WM_SHOWWINDOW && call->wParam &&
        !(GetWindowLongPtrW(call->hwnd, GWL_STYLE) & WS_CHILD))
        shown_windows.push_back(call->hwnd);
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// The test program's folder holds data\app.so (the stand-in application library), as the program's does.
class EngineWindowLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is global and outlives a test, so handles from an earlier one must go before
        // the hook starts adding.
        shown_windows.clear();
        hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &WatchShowWindow, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook_, nullptr);
    }

    void TearDown() override { UnhookWindowsHookEx(hook_); }

    // Hands the window back even when opening fails, so a test can examine what is left; the
    // outcome goes to opened.
    static std::unique_ptr<EngineWindow> OpenWindow(const wchar_t* data_folder, bool* opened) {
        auto window = std::make_unique<EngineWindow>(EngineProject(data_folder));
        *opened = window->Open(L"Tembro Razado RUR", {10, 10}, {640, 400});
        return window;
    }

private:
    HHOOK hook_ = nullptr;
};
} // namespace

TEST_F(EngineWindowLifecycle, OpensHiddenWithTheEngineViewFillingItAndShowsAfterTheFirstFrame) {
    bool opened = false;
    auto window = OpenWindow(L"data", &opened);
    ASSERT_TRUE(opened);
    HWND handle = window->GetHandle();
    EXPECT_FALSE(IsWindowVisible(handle));

    HWND view = GetWindow(handle, GW_CHILD);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(GetParent(view), handle);
    // Keyboard input goes to the focused window, so the view must hold the focus, not its parent.
    EXPECT_EQ(GetFocus(), view);
    const RECT client = ClientRect(handle);
    const RECT content = ClientRect(view);
    EXPECT_EQ(content.right, client.right);
    EXPECT_EQ(content.bottom, client.bottom);

    // Nothing shows the window but the engine's frame, which the view draws in the message loop.
    EXPECT_EQ(PumpUntilVisible(handle), view);
    // Exactly one entry: the top-level window was asked to show itself once.
    EXPECT_EQ(shown_windows, std::vector<HWND>{handle});
    EXPECT_FALSE(IsIconic(handle));
    EXPECT_FALSE(IsZoomed(handle));

    // Showing waits for the first frame only: later frames (here after a resize) leave the window alone.
    ShowWindow(handle, SW_HIDE);
    // The new size is what makes the view draw again, while the window stays hidden.
    SetWindowPos(handle, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    DispatchPendingMessages();
    EXPECT_FALSE(IsWindowVisible(handle));
}

TEST_F(EngineWindowLifecycle, KeepsTheViewSizedAndFollowsTheSuggestedDpiRectangle) {
    bool opened = false;
    auto window = OpenWindow(L"data", &opened);
    ASSERT_TRUE(opened);
    HWND handle = window->GetHandle();
    HWND view = GetWindow(handle, GW_CHILD);

    RECT suggested{100, 120, 100 + 900, 120 + 700};
    // Sent, not posted: the handler has finished when the call returns, so the local rectangle
    // stays valid and the frame can be measured at once.
    SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    RECT frame{};
    GetWindowRect(handle, &frame);
    EXPECT_EQ(frame.left, 100);
    EXPECT_EQ(frame.top, 120);
    EXPECT_EQ(frame.right - frame.left, 900);
    EXPECT_EQ(frame.bottom - frame.top, 700);

    const RECT client = ClientRect(handle);
    const RECT content = ClientRect(view);
    EXPECT_EQ(content.right, client.right);
    EXPECT_EQ(content.bottom, client.bottom);
}

TEST_F(EngineWindowLifecycle, TheEngineAnswersTheMessagesItHandles) {
    bool opened = false;
    auto window = OpenWindow(L"data", &opened);
    ASSERT_TRUE(opened);
    HWND handle = window->GetHandle();
    HDC dc = GetDC(handle);
    // The view covers the client area, so the engine reports the background as erased.
    EXPECT_EQ(SendMessageW(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ReleaseDC(handle, dc);
    EXPECT_EQ(SendMessageW(handle, WM_FONTCHANGE, 0, 0), 0);
}

TEST_F(EngineWindowLifecycle, ClosingEndsTheEngineAndTheLoopWithCodeZero) {
    bool opened = false;
    auto window = OpenWindow(L"data", &opened);
    ASSERT_TRUE(opened);
    window->SetQuitWhenClosed(true);
    HWND handle = window->GetHandle();
    // Both handles are taken before closing, because GetHandle returns null afterwards.
    HWND view = GetWindow(handle, GW_CHILD);
    ASSERT_NE(PumpUntilVisible(handle), nullptr);

    // Posted so that closing happens inside the loop below, which yields 0 from WM_QUIT, or -1 if
    // none arrives in time.
    PostMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(PumpUntilQuit(), 0);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_FALSE(IsWindow(view));
    EXPECT_EQ(window->GetHandle(), nullptr);

    // The class stays while a window object lives, and goes with the last one.
    EXPECT_TRUE(ClassRegistered());
    window.reset();
    EXPECT_FALSE(ClassRegistered());
}

TEST_F(EngineWindowLifecycle, OpeningAgainReplacesTheWindow) {
    bool opened = false;
    auto window = OpenWindow(L"data", &opened);
    ASSERT_TRUE(opened);
    HWND first = window->GetHandle();
    // Opens on an object that already has a window; the old handle must die and the new window
    // must get its own view.
    ASSERT_TRUE(window->Open(L"Tembro Razado RUR", {10, 10}, {640, 400}));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(window->GetHandle()));
    EXPECT_NE(GetWindow(window->GetHandle(), GW_CHILD), nullptr);
}

TEST_F(EngineWindowLifecycle, WithoutTheApplicationLibraryNothingIsShown) {
    // Starts as true so that the false below can come only from the failed opening.
    bool opened = true;
    auto window = OpenWindow(L"no_such_folder", &opened);
    EXPECT_FALSE(opened);
    // Gives a queued message the chance to show the window before the list is checked.
    DispatchPendingMessages();
    EXPECT_TRUE(shown_windows.empty());
    // A failed opening may leave a window or none; one that remains must be hidden and have no
    // view.
    if (HWND handle = window->GetHandle()) {
        EXPECT_FALSE(IsWindowVisible(handle));
        EXPECT_EQ(GetWindow(handle, GW_CHILD), nullptr);
    }
    // Even after a failed opening, destroying the object must release the class.
    window.reset();
    EXPECT_FALSE(ClassRegistered());
}
