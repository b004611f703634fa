/*
 * Runs the thread's message loop for tests until a condition holds, a quit message arrives or the
 * queue is empty. The waiting variants share one loop with a time limit, so a window that never
 * responds fails a test instead of hanging it.
 */
#include "message_pump.h"

namespace {
constexpr ULONGLONG kLimitMs = 30000;

// Tests done before each message. False means the time ran out; true means done held or on_message
// asked to stop.
template <typename OnMessage> bool Pump(const std::function<bool()>& done, OnMessage on_message) {
    const ULONGLONG deadline = GetTickCount64() + kLimitMs;
    while (!done()) {
        if (GetTickCount64() > deadline)
            return false;
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!on_message(message))
                return true;
        } else {
            // Wakes after 50 ms even without input, so done and the deadline are checked again.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
    }
    return true;
}

void Dispatch(const MSG& message) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
}
} // namespace

bool PumpMessagesUntil(const std::function<bool()>& done) {
    return Pump(done, [](const MSG& message) {
        Dispatch(message);
        return true;
    });
}

HWND PumpUntilVisible(HWND window) {
    HWND shown_by = nullptr;
    Pump([&] { return IsWindowVisible(window) != FALSE; },
         [&](const MSG& message) {
             Dispatch(message);
             // Keeps the target of the first message whose handling made the window visible; null
             // if it already was or never became so.
             if (!shown_by && IsWindowVisible(window))
                 shown_by = message.hwnd;
             return true;
         });
    return shown_by;
}

void DispatchPendingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        Dispatch(message);
}

int PumpUntilQuit() {
    // Stays -1 if no WM_QUIT arrives before the limit.
    int code = -1;
    bool quit = false;
    Pump([&] { return quit; },
         [&](const MSG& message) {
             if (message.message == WM_QUIT) {
                 quit = true;
                 code = static_cast<int>(message.wParam);
                 return false;
             }
             Dispatch(message);
             return true;
         });
    return code;
}
