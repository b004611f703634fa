#include "core/services/transport_security.h"

#include <QHostAddress>
#include <QUrl>

bool TransportSecurity::allows(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https"))
        return true;
    // QHostAddress reads only written addresses, so a name (localhost included) is none.
    const QHostAddress address(url.host());
    return scheme == QStringLiteral("http") && !address.isNull() && address.isLoopback();
}
