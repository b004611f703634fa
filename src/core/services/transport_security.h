#pragma once

class QUrl;

// Where the program may send what must not be read or changed on the way (the bearer token, a request
// for an installer): over https, or over plain http only to a literal loopback address such as
// 127.0.0.1 or ::1. A name is never enough, not even "localhost": a resolver or hosts file could point
// it anywhere.
class TransportSecurity {
public:
    static bool allows(const QUrl& url);
};
