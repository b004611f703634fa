/*
 * Joins the engine to the native window. Open leads to OnWindowCreated, which builds the engine
 * from the stored project and puts its view into the window. After that the engine is offered a
 * message before the base class sees it.
 */
#include "engine_window.h"

#include "native_plugins.h"
#include "view_controller.h"

EngineWindow::EngineWindow(const EngineProject& project) : project_(project) {}

// Defined here because unique_ptr needs the complete ViewController type to delete it.
EngineWindow::~EngineWindow() = default;

bool EngineWindow::OnWindowCreated() {
    if (!Win32Window::OnWindowCreated())
        return false;
    const RECT client = GetClientArea();
    view_controller_ = std::make_unique<ViewController>(client.right - client.left,
                                                        client.bottom - client.top, project_.CreateEngine());
    if (!view_controller_->engine() || !view_controller_->view_window())
        return false;
    RegisterNativePlugins(view_controller_->engine());
    AttachContent(view_controller_->view_window());
    // Registered before the redraw is forced, so the resulting frame finds the callback in place.
    view_controller_->OnNextFrame([this] { MakeVisible(); });
    view_controller_->ForceRedraw();
    return true;
}

void EngineWindow::OnWindowDestroyed() {
    view_controller_.reset();
    Win32Window::OnWindowDestroyed();
}

LRESULT EngineWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    if (view_controller_) {
        // A result of 0 still counts as handled; only an empty optional goes on.
        if (const auto result = view_controller_->HandleTopLevelMessage(window, message, wparam, lparam))
            return *result;
    }
    if (message == WM_FONTCHANGE && view_controller_)
        view_controller_->ReloadSystemFonts();
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}
