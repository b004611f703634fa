/*
 * Ties a native window to a C++ object. Open registers the shared window class and passes the
 * object along as the creation parameter; WindowProcedure stores it in the window, and later
 * messages go from there to the virtual HandleMessage. Teardown serves both ways of closing:
 * called by the program it destroys the window, called from WM_DESTROY it cleans up after one that
 * is already going. The count of live objects decides when the class is unregistered.
 */
#include "win32_window.h"

#include "engine/vintrel_engine.h"
#include "title_bar_theme.h"

namespace {
constexpr wchar_t kWindowClass[] = L"VINTREL_RUNNER_WIN32_WINDOW";
constexpr int kIconResource = 101;

// Shared by every window object of the process: the class lives while any of them does.
int live_windows = 0;

bool& ClassRegistered() {
    static bool registered = false;
    return registered;
}

void RegisterWindowClass(WNDPROC procedure) {
    if (ClassRegistered())
        return;
    WNDCLASSW window_class{};
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hIcon = LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(kIconResource));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kWindowClass;
    RegisterClassW(&window_class);
    ClassRegistered() = true;
}

void UnregisterWindowClass() {
    UnregisterClassW(kWindowClass, GetModuleHandleW(nullptr));
    ClassRegistered() = false;
}

// Windows 10 before 1607 scales the non-client area only when asked to, per window.
void EnableNonClientScaling(HWND window) {
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32)
        return;
    using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
    // Looked up at run time, so the program still starts where User32 does not export the
    // function.
    auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable)
        enable(window);
    FreeLibrary(user32);
}
} // namespace

Win32Window::Win32Window() {
    ++live_windows;
}

Win32Window::~Win32Window() {
    // Counted down first, so that Teardown sees zero for the last object and drops the class.
    // Virtual calls made from here reach this class's own versions, not those of a subclass.
    --live_windows;
    Teardown();
}

bool Win32Window::Open(const std::wstring& title, WindowGeometry::Point origin, WindowGeometry::Size size) {
    // Opening again replaces the earlier window.
    Teardown();
    RegisterWindowClass(&Win32Window::WindowProcedure);

    const HMONITOR monitor = MonitorFromPoint(POINT{origin.x, origin.y}, MONITOR_DEFAULTTONEAREST);
    const WindowGeometry physical = WindowGeometry::ForDpi(origin, size, vintrel_monitor_dpi(monitor));
    // The style lacks WS_VISIBLE, so the window stays hidden until MakeVisible. The size covers
    // the frame too, which leaves the client area smaller.
    HWND window = CreateWindowExW(0, kWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW, physical.origin.x,
                                  physical.origin.y, physical.size.width, physical.size.height, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    ApplyTitleBarTheme(window);
    // On false the native window still exists, hidden; the destructor or the next Open destroys
    // it.
    return OnWindowCreated();
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) noexcept {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        EnableNonClientScaling(window);
        // Open never stores the handle itself, so OnWindowCreated depends on this assignment.
        // Messages that arrive before WM_NCCREATE find no object and get the default handling.
        self->window_ = window;
    } else if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        return self->HandleMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    switch (message) {
    case WM_DESTROY:
        // Cleared first, so that Teardown does not call DestroyWindow on a window already being
        // destroyed.
        window_ = nullptr;
        Teardown();
        if (quit_when_closed_)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        // Windows suggests a rectangle for the new DPI; the resize then brings WM_SIZE, which fits
        // the content.
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE: {
        if (content_) {
            const RECT client = GetClientArea();
            MoveWindow(content_, client.left, client.top, client.right - client.left,
                       client.bottom - client.top, TRUE);
        }
        return 0;
    }
    case WM_ACTIVATE:
        if (content_)
            SetFocus(content_);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplyTitleBarTheme(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

bool Win32Window::OnWindowCreated() {
    return true;
}

void Win32Window::OnWindowDestroyed() {}

void Win32Window::Teardown() {
    // DestroyWindow below sends WM_DESTROY, which enters Teardown again, so this hook can run
    // twice for one window and overrides must bear that.
    OnWindowDestroyed();
    // The content window is not owned here; only the handle is forgotten.
    content_ = nullptr;
    if (window_) {
        HWND window = window_;
        window_ = nullptr;
        DestroyWindow(window);
    }
    // Checked after the window is gone, because Windows refuses to unregister a class still in
    // use.
    if (live_windows == 0)
        UnregisterWindowClass();
}

void Win32Window::AttachContent(HWND content) {
    content_ = content;
    // Comes before MoveWindow, whose coordinates are relative to the parent's client area.
    SetParent(content, window_);
    const RECT client = GetClientArea();
    MoveWindow(content, client.left, client.top, client.right - client.left, client.bottom - client.top,
               TRUE);
    SetFocus(content);
}

void Win32Window::SetQuitWhenClosed(bool quit_when_closed) {
    quit_when_closed_ = quit_when_closed;
}

void Win32Window::MakeVisible() {
    ShowWindow(window_, SW_SHOWNORMAL);
}

RECT Win32Window::GetClientArea() const {
    RECT client{};
    GetClientRect(window_, &client);
    return client;
}
