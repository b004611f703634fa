/*
 * Shows the engine's frames in a child window in two stages. ScheduleFrame posts a private
 * message, DrawFrame answers it by drawing into a bitmap and invalidating the window, and Paint
 * later copies that bitmap to the screen. Since drawing hangs on a posted message and not on
 * WM_PAINT, a frame can be completed before the window is visible. WindowProcedure ties the window
 * to its object and keeps window_ in step with the window's lifetime.
 */
#include "engine_view.h"

#include "engine.h"

namespace {
constexpr wchar_t kViewClass[] = L"VINTREL_ENGINE_VIEW";
constexpr UINT kDrawFrameMessage = WM_APP + 1;

HINSTANCE LibraryModule() {
    HMODULE module = nullptr;
    // Looks the module up by an address inside it, which yields this library and not the
    // executable. The reference count stays unchanged, so there is nothing to release.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&LibraryModule), &module);
    return module;
}
} // namespace

EngineView::EngineView(Engine& engine, int width, int height) : engine_(engine) {
    // The class is registered once per process and the outcome is remembered; if it failed, every
    // later view is left with a null window().
    static const bool registered = [] {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = &EngineView::WindowProcedure;
        window_class.hInstance = LibraryModule();
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        window_class.lpszClassName = kViewClass;
        return RegisterClassW(&window_class) != 0;
    }();
    if (!registered)
        return;
    // A child window needs a parent from the start; the message-only parent stands in until the host
    // moves the view into its own window.
    CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width, height,
                    HWND_MESSAGE, nullptr, LibraryModule(), this);
}

EngineView::~EngineView() {
    if (window_)
        DestroyWindow(window_);
    if (frame_)
        DeleteObject(frame_);
}

void EngineView::ScheduleFrame() {
    if (!window_ || frame_pending_)
        return;
    // Stays false when posting fails, so a later request can try again.
    frame_pending_ = PostMessageW(window_, kDrawFrameMessage, 0, 0) != 0;
}

LRESULT CALLBACK EngineView::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* view = static_cast<EngineView*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        // Stored here and not from the result of CreateWindowExW, because messages such as WM_SIZE
        // arrive before that call returns and their handlers use window_.
        view->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
    } else if (auto* view = reinterpret_cast<EngineView*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        if (message == WM_NCDESTROY) {
            // The last message of the window: clearing both links keeps the destructor from
            // destroying a window that has already gone with its parent.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            view->window_ = nullptr;
        } else {
            return view->HandleMessage(message, wparam, lparam);
        }
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT EngineView::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case kDrawFrameMessage:
        // Cleared before drawing, so a frame callback run by DrawFrame can schedule the next
        // frame.
        frame_pending_ = false;
        DrawFrame();
        return 0;
    case WM_SIZE:
        ScheduleFrame();
        return 0;
    // Claims the erase as done; the background is already part of the frame, and erasing first
    // would flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    default:
        return DefWindowProcW(window_, message, wparam, lparam);
    }
}

void EngineView::DrawFrame() {
    RECT client{};
    GetClientRect(window_, &client);
    const SIZE size{client.right - client.left, client.bottom - client.top};
    HDC screen = GetDC(window_);
    // The bitmap is reused until the client size changes. An empty 0 x 0 client gets a 1 x 1
    // bitmap while frame_size_ keeps 0 x 0, so the comparison still matches next time.
    if (!frame_ || size.cx != frame_size_.cx || size.cy != frame_size_.cy) {
        if (frame_)
            DeleteObject(frame_);
        frame_ = CreateCompatibleBitmap(screen, size.cx > 0 ? size.cx : 1, size.cy > 0 ? size.cy : 1);
        frame_size_ = size;
    }
    HDC buffer = CreateCompatibleDC(screen);
    HGDIOBJ previous_bitmap = SelectObject(buffer, frame_);
    FillRect(buffer, &client, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ previous_font = SelectObject(buffer, engine_.font() ? static_cast<HGDIOBJ>(engine_.font())
                                                                : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(buffer, TRANSPARENT);
    SetTextColor(buffer, GetSysColor(COLOR_WINDOWTEXT));
    wchar_t text[] = L"Starting\u2026";
    DrawTextW(buffer, text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Both objects must leave the buffer: a bitmap can be selected into only one device context at
    // a time, and Paint selects frame_ into its own.
    SelectObject(buffer, previous_font);
    SelectObject(buffer, previous_bitmap);
    DeleteDC(buffer);
    ReleaseDC(window_, screen);
    InvalidateRect(window_, nullptr, FALSE);
    engine_.FrameDrawn();
}

void EngineView::Paint() {
    PAINTSTRUCT paint{};
    // BeginPaint runs even without a frame, as it validates the window; otherwise WM_PAINT would
    // keep coming.
    HDC target = BeginPaint(window_, &paint);
    if (frame_) {
        HDC buffer = CreateCompatibleDC(target);
        HGDIOBJ previous = SelectObject(buffer, frame_);
        BitBlt(target, 0, 0, frame_size_.cx, frame_size_.cy, buffer, 0, 0, SRCCOPY);
        SelectObject(buffer, previous);
        DeleteDC(buffer);
    }
    EndPaint(window_, &paint);
}
