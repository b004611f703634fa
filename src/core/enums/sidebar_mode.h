#pragma once

// How the sidebar is drawn: each page's icon with its name, or icons only.
enum class SidebarMode { pages, icons };
