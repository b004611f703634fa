// What the engine is started on: its assets, its ICU data, the application library and the arguments
// for the application's entry point. The paths stay relative to the executable's folder.
#pragma once

#include <string>
#include <vector>

struct VintrelEngine;

class EngineProject {
public:
    explicit EngineProject(const std::wstring& data_folder);

    const std::wstring& assets_path() const { return assets_path_; }
    const std::wstring& icu_data_path() const { return icu_data_path_; }
    const std::wstring& app_library_path() const { return app_library_path_; }
    const std::vector<std::string>& entrypoint_arguments() const { return entrypoint_arguments_; }
    void set_entrypoint_arguments(std::vector<std::string> arguments);

    // A new engine for this project; null when it cannot start.
    VintrelEngine* CreateEngine() const;

private:
    std::wstring assets_path_;
    std::wstring icu_data_path_;
    std::wstring app_library_path_;
    std::vector<std::string> entrypoint_arguments_;
};
