/*
 * Ties an engine to its view for their shared lifetime. Create makes the view first and starts the
 * engine only once the window exists; on failure the engine passed in is destroyed with the
 * parameter.
 */
#include "engine_view_controller.h"

#include <utility>

#include "engine.h"
#include "engine_view.h"

std::unique_ptr<EngineViewController> EngineViewController::Create(int width, int height,
                                                                   std::unique_ptr<Engine> engine) {
    if (!engine)
        return nullptr;
    auto view = std::make_unique<EngineView>(*engine, width, height);
    if (!view->window())
        return nullptr;
    engine->SetView(view.get());
    engine->Run();
    return std::unique_ptr<EngineViewController>(
        new EngineViewController(std::move(engine), std::move(view)));
}

EngineViewController::EngineViewController(std::unique_ptr<Engine> engine, std::unique_ptr<EngineView> view)
    : engine_(std::move(engine)), view_(std::move(view)) {}

EngineViewController::~EngineViewController() {
    // The engine drops its borrowed pointer before the view dies; engine_ itself is destroyed
    // after this body, waiting there for its thread.
    engine_->SetView(nullptr);
    view_.reset();
}

std::optional<LRESULT> EngineViewController::OfferMessage(HWND, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_ERASEBKGND:
        // The view covers the whole client area: erasing the parent would only flicker.
        return 1;
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
        // Redraws with the new settings but reports no result, so the host still handles the
        // message itself.
        view_->ScheduleFrame();
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void EngineViewController::ForceRedraw() {
    view_->ScheduleFrame();
}
