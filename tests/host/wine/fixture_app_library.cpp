// Stands in for the application library in the Windows tests. Its entry point writes the arguments it
// was given to the file named by HOST_TEST_ARGUMENTS_FILE: their count, then one per line.
#include <windows.h>

#include <cstdio>

extern "C" __declspec(dllexport) int app_main(int argc, char** argv) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"HOST_TEST_ARGUMENTS_FILE", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 0;
    FILE* file = _wfopen(path, L"wb");
    if (!file)
        return 1;
    std::fprintf(file, "%d\n", argc);
    for (int i = 0; i < argc; ++i)
        std::fprintf(file, "%s\n", argv[i]);
    std::fclose(file);
    return 0;
}
