/*
 * Ignores the engine pointer that EngineWindow::OnWindowCreated passes in.
 */
#include "native_plugins.h"

void RegisterNativePlugins(VintrelEngine*) {}
