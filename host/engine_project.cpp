/*
 * Turns a data folder into the engine's paths and lends them, with the entry-point arguments, to
 * the C call that creates the engine.
 */
#include "engine_project.h"

#include <utility>

#include "engine/vintrel_engine.h"

EngineProject::EngineProject(const std::wstring& data_folder)
    : assets_path_(data_folder + L"\\vintrel_assets"), icu_data_path_(data_folder + L"\\icudtl.dat"),
      app_library_path_(data_folder + L"\\app.so") {}

void EngineProject::set_entrypoint_arguments(std::vector<std::string> arguments) {
    entrypoint_arguments_ = std::move(arguments);
}

VintrelEngine* EngineProject::CreateEngine() const {
    // The project struct borrows its pointers from this object's strings and this local vector, so
    // they must not be used once CreateEngine has returned.
    std::vector<const char*> arguments;
    for (const std::string& argument : entrypoint_arguments_)
        arguments.push_back(argument.c_str());
    VintrelEngineProject project{};
    project.assets_path = assets_path_.c_str();
    project.icu_data_path = icu_data_path_.c_str();
    project.app_library_path = app_library_path_.c_str();
    project.argument_count = static_cast<int>(arguments.size());
    project.arguments = arguments.data();
    return vintrel_engine_create(&project);
}
