// The program's top-level window: opened hidden at a DPI-scaled position, hosting one child content
// window that it keeps sized and focused. Subclasses hook into creation, destruction and messages.
#pragma once

#include <windows.h>

#include <string>

#include "window_geometry.h"

class Win32Window {
public:
    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the window hidden; origin and size are logical pixels (96 DPI). False when the window or
    // what OnWindowCreated builds in it cannot be created.
    bool Open(const std::wstring& title, WindowGeometry::Point origin, WindowGeometry::Size size);
    void Teardown();
    void SetQuitWhenClosed(bool quit_when_closed);
    void MakeVisible();

    HWND GetHandle() const { return window_; }
    RECT GetClientArea() const;

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    virtual bool OnWindowCreated();
    virtual void OnWindowDestroyed();

    void AttachContent(HWND content);

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

    bool quit_when_closed_ = false;
    HWND window_ = nullptr;
    HWND content_ = nullptr;
};
