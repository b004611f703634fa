// Owns an engine and the view that shows it; the view goes first, then the engine ends.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

class Engine;
class EngineView;

class EngineViewController {
public:
    static std::unique_ptr<EngineViewController> Create(int width, int height,
                                                        std::unique_ptr<Engine> engine);
    ~EngineViewController();
    EngineViewController(const EngineViewController&) = delete;
    EngineViewController& operator=(const EngineViewController&) = delete;

    Engine& engine() { return *engine_; }
    EngineView& view() { return *view_; }
    // A result when the engine handles a message of the top-level window itself.
    std::optional<LRESULT> OfferMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void ForceRedraw();

private:
    EngineViewController(std::unique_ptr<Engine> engine, std::unique_ptr<EngineView> view);

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<EngineView> view_;
};
