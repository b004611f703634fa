/*
 * Wraps the engine's C view-controller handle. When there is no handle, the queries return null or
 * an empty optional and the commands do not reach the engine, so callers learn of a failed start
 * from engine() and view_window().
 */
#include "view_controller.h"

#include <utility>

#include "engine/vintrel_engine.h"

ViewController::ViewController(int width, int height, VintrelEngine* engine)
    : controller_(engine ? vintrel_view_controller_create(width, height, engine) : nullptr) {}

ViewController::~ViewController() {
    if (controller_)
        vintrel_view_controller_destroy(controller_);
}

VintrelEngine* ViewController::engine() const {
    return controller_ ? vintrel_view_controller_engine(controller_) : nullptr;
}

HWND ViewController::view_window() const {
    return controller_ ? vintrel_view_window(vintrel_view_controller_view(controller_)) : nullptr;
}

std::optional<LRESULT> ViewController::HandleTopLevelMessage(HWND window, UINT message, WPARAM wparam,
                                                             LPARAM lparam) {
    LRESULT result = 0;
    if (controller_ &&
        vintrel_view_controller_offer_message(controller_, window, message, wparam, lparam, &result))
        return result;
    return std::nullopt;
}

void ViewController::ReloadSystemFonts() {
    if (VintrelEngine* running = engine())
        vintrel_engine_reload_system_fonts(running);
}

void ViewController::OnNextFrame(std::function<void()> callback) {
    next_frame_ = std::move(callback);
    // The engine gets a bare pointer to this object, which must still exist when the frame
    // arrives. A second call before then replaces the stored callback.
    if (VintrelEngine* running = engine())
        vintrel_engine_on_next_frame(running, &ViewController::RunNextFrameCallback, this);
}

void ViewController::ForceRedraw() {
    if (controller_)
        vintrel_view_controller_force_redraw(controller_);
}

void ViewController::RunNextFrameCallback(void* controller) {
    auto* self = static_cast<ViewController*>(controller);
    // Emptying next_frame_ before the call makes it run once, and lets the callback register a new
    // one that is not wiped afterwards.
    if (std::function<void()> callback = std::exchange(self->next_frame_, nullptr))
        callback();
}
