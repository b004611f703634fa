// The program the user starts on Linux: loads data/app.so from beside this executable (never from the
// working folder) and hands over to its entry point.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {
using AppMain = int (*)(int, char**);

std::string executableFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return {};
    std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
} // namespace

int main(int argc, char** argv) {
    const std::string folder = executableFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "tembro_retail_erp: cannot find the folder of this program.\n");
        return 1;
    }
    const std::string library = folder + "/data/app.so";
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "tembro_retail_erp: cannot load the application library %s: %s\n",
                     library.c_str(), dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<AppMain>(dlsym(handle, "app_main"));
    if (!entry) {
        std::fprintf(stderr, "tembro_retail_erp: %s has no entry point app_main.\n", library.c_str());
        return 1;
    }
    return entry(argc, argv);
}
