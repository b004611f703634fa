// Runs the test thread's message loop for windows under test, with a generous limit so that a broken
// window fails the test instead of hanging it.
#pragma once

#include <windows.h>

#include <functional>

// Dispatches messages until done() holds; false when the limit passed first.
bool PumpMessagesUntil(const std::function<bool()>& done);

// Dispatches messages until window is visible and returns the window whose message made it visible
// (null when it never became visible).
HWND PumpUntilVisible(HWND window);

// Dispatches the messages already queued.
void DispatchPendingMessages();

// Dispatches messages until WM_QUIT and returns its exit code, or -1 when none came.
int PumpUntilQuit();
