// Owns the engine's view controller, and through it the engine: destroying this ends the engine.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

struct VintrelEngine;
struct VintrelViewController;

class ViewController {
public:
    // Takes the engine over; view_window() is null when the view could not be created.
    ViewController(int width, int height, VintrelEngine* engine);
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    VintrelEngine* engine() const;
    HWND view_window() const;

    // The engine's result when it handles a message of the top-level window itself.
    std::optional<LRESULT> HandleTopLevelMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void ReloadSystemFonts();
    // Runs callback once, after the engine's next frame.
    void OnNextFrame(std::function<void()> callback);
    void ForceRedraw();

private:
    static void RunNextFrameCallback(void* controller);

    VintrelViewController* controller_;
    std::function<void()> next_frame_;
};
