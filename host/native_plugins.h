#pragma once

struct VintrelEngine;

// Registers the program's native plug-ins with the engine. The program has none.
void RegisterNativePlugins(VintrelEngine* engine);
