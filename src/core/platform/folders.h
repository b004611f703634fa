#pragma once

#include <QString>

// The user's folders. An empty text means the platform cannot report that folder.
class Folders {
public:
    virtual ~Folders() = default;
    virtual QString applicationSupport() const = 0;
    virtual QString documents() const = 0;
    virtual QString temporary() const = 0;
    // Where database files lived before the application-support folder was used; also the fallback.
    virtual QString defaultDatabases() const = 0;
};
