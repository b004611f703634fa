#pragma once

#include <QString>

class QHttpServer;

// The update server's side of devcloud: the release check and the installer download, answered from
// the releases placed in <data>/releases. Each release is a JSON file there, read anew on every
// request, with the installer beside it:
//   {"id": "42", "product": "dezedo-dod-eva", "platform": "windows", "channel": "stable",
//    "version_name": "1.0.4", "version_code": 104, "file": "setup.exe", "file_extension": "exe",
//    "is_critical_force": false, "release_notes": ["..."], "release_date": "2026-01-31",
//    "sha256": "<hex>"}
// Without a "sha256" member the digest of the file is given; a "sha256" of null gives none, so that
// tests can offer a release that cannot be verified. Any other member is passed on as it is.
class DevcloudReleases {
public:
    static void registerRoutes(QHttpServer& server, const QString& dataFolder);
};
