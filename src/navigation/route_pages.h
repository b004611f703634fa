#pragma once

class QString;
class QWidget;

// Which page the shell shows for a route. Each screen adds its route to the table in
// route_pages.cpp in one line; a route the program does not know shows the dashboard.
//
// A page is made once per visit of its route and kept while the route stays (the window crossing
// the narrow/wide width relayouts it, never remakes it). It names its first focus target with
// `setFocusProxy` (its search field, say); without one the shell picks its first control in
// reading order.
class RoutePages {
public:
    // A new page for the route; the caller owns it.
    static QWidget* build(const QString& route);
};
