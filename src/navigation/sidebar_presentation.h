#pragma once

// Where the shell shows the sidebar: docked in a column beside the page, or as an overlay over it.
enum class SidebarPresentation { dock, modal };
