/*
 * Loads the application library and runs its entry point on a separate thread, while keeping the
 * font for the view and a one-shot frame callback. Create resolves the path, finds the entry point
 * and copies the arguments, so an Engine only exists with an entry to call. Run starts the thread
 * and the destructor waits for it. The view is borrowed through SetView: a font change asks it for
 * a frame, and FrameDrawn reports that frame back.
 */
#include "engine.h"

#include <shlwapi.h>

#include <iostream>
#include <utility>

#include "engine_view.h"

namespace {
constexpr const char* kDefaultEntrypoint = "app_main";

std::wstring ExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A full buffer means the path was cut off, so only a shorter length is accepted;
        // otherwise the buffer doubles, from 260 to 520 units and so on.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// A relative project path belongs to the program's installation, so it is taken from beside the
// executable: the working folder can be anything the user started the program from.
std::wstring ResolvePath(const wchar_t* path) {
    if (!path || !*path)
        return {};
    if (!PathIsRelativeW(path))
        return path;
    return ExecutableFolder() + L"\\" + path;
}

std::string Narrow(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr,
                                           0, nullptr, nullptr);
    std::string result(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), result.data(), length,
                            nullptr, nullptr);
    return result;
}
} // namespace

std::unique_ptr<Engine> Engine::Create(const VintrelEngineProject& project) {
    const std::wstring library_path = ResolvePath(project.app_library_path);
    if (library_path.empty()) {
        std::cerr << "vintrel engine: the project names no application library" << std::endl;
        return nullptr;
    }
    HMODULE library = LoadLibraryExW(library_path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library) {
        // Read before anything is printed, because later calls can overwrite the thread's last
        // error.
        const DWORD error = GetLastError();
        std::cerr << "vintrel engine: cannot load the application library " << Narrow(library_path)
                  << " (error " << error << ")" << std::endl;
        return nullptr;
    }
    const char* entry_name = project.entrypoint ? project.entrypoint : kDefaultEntrypoint;
    auto entry = reinterpret_cast<AppEntry>(reinterpret_cast<void*>(GetProcAddress(library, entry_name)));
    if (!entry) {
        std::cerr << "vintrel engine: " << Narrow(library_path) << " has no entry point " << entry_name
                  << std::endl;
        FreeLibrary(library);
        return nullptr;
    }
    std::vector<std::string> arguments;
    // A null argument becomes an empty text, so the ones after it keep their positions.
    for (int i = 0; i < project.argument_count; ++i)
        arguments.emplace_back(project.arguments[i] ? project.arguments[i] : "");
    return std::unique_ptr<Engine>(new Engine(library, entry, std::move(arguments)));
}

Engine::Engine(HMODULE app_library, AppEntry entry, std::vector<std::string> arguments)
    : app_library_(app_library), entry_(entry), arguments_(std::move(arguments)) {
    ReloadSystemFonts();
}

// Blocks until the entry point returns: its code lives in the library, which must stay loaded
// while the thread runs.
Engine::~Engine() {
    if (entry_thread_.joinable())
        entry_thread_.join();
    if (font_)
        DeleteObject(font_);
    FreeLibrary(app_library_);
}

void Engine::Run() {
    // The thread stays joinable after its function has ended, so a second call never starts the
    // entry point again.
    if (entry_thread_.joinable())
        return;
    // The thread owns a copy of the arguments, so the pointers in argv stay valid and writable for
    // the whole call. Two arguments give a count of 2 and three pointers, the last one null.
    entry_thread_ = std::thread([entry = entry_, arguments = arguments_]() mutable {
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int code = entry(static_cast<int>(arguments.size()), argv.data());
        if (code != 0)
            std::cerr << "vintrel engine: the entry point returned " << code << std::endl;
    });
}

void Engine::SetView(EngineView* view) {
    view_ = view;
}

void Engine::ReloadSystemFonts() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    HFONT font = nullptr;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        font = CreateFontIndirectW(&metrics.lfMessageFont);
    // The old font is kept until a new one exists, so a failure leaves the view's font unchanged.
    if (!font)
        return;
    if (font_)
        DeleteObject(font_);
    font_ = font;
    if (view_)
        view_->ScheduleFrame();
}

// Holds one callback: a second registration before the next frame replaces the first.
void Engine::OnNextFrame(VintrelCallback callback, void* user_data) {
    next_frame_ = callback;
    next_frame_data_ = user_data;
}

void Engine::FrameDrawn() {
    // Emptied before the call, so the callback can register another one for the frame after this
    // without it being wiped.
    VintrelCallback callback = std::exchange(next_frame_, nullptr);
    void* user_data = std::exchange(next_frame_data_, nullptr);
    if (callback)
        callback(user_data);
}
