#pragma once

// The bundled pictures and icon font live in this static library's Qt resource, which a static library
// must register by name before its first use.
class AppResources {
public:
    static void ensureLoaded();
};
