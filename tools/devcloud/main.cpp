// devcloud: a local stand-in for the cloud API and the update server, for development and tests.
// Usage: devcloud --port N --data FOLDER [--page-size N] [--sync-delay-ms N] [--exit-on-stdin-close].
// Listens on 127.0.0.1 only.
#include "devcloud_server.h"
#include "devcloud_sync.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1 (0 = any free port)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption dataOption(
        QStringLiteral("data"), QStringLiteral("Folder for the server's data."), QStringLiteral("folder"));
    // A test that crashes cannot stop its server; closing the pipe it holds does that instead.
    const QCommandLineOption stdinOption(QStringLiteral("exit-on-stdin-close"),
                                         QStringLiteral("Quit when standard input reaches its end."));
    const QCommandLineOption pageOption(QStringLiteral("page-size"),
                                        QStringLiteral("Most changes in one pull page (1 to 500)."),
                                        QStringLiteral("rows"), QString::number(DevcloudSync::maxPageSize));
    // Tests that need a sync request to stay open (a sign-out while the cloud has not answered yet).
    const QCommandLineOption delayOption(QStringLiteral("sync-delay-ms"),
                                         QStringLiteral("Answer every push and pull this much later."),
                                         QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOption(portOption);
    parser.addOption(pageOption);
    parser.addOption(delayOption);
    parser.addOption(dataOption);
    parser.addOption(stdinOption);
    parser.process(app);

    if (!parser.isSet(dataOption)) {
        std::fprintf(stderr, "devcloud: --data FOLDER is required\n");
        return 2;
    }
    bool ok = false;
    const int port = parser.value(portOption).toInt(&ok);
    if (!ok || port < 0 || port > 65535) {
        std::fprintf(stderr, "devcloud: --port must be a number from 0 to 65535\n");
        return 2;
    }

    const int pageSize = parser.value(pageOption).toInt(&ok);
    if (!ok || pageSize < 1 || pageSize > DevcloudSync::maxPageSize) {
        std::fprintf(stderr, "devcloud: --page-size must be a number from 1 to %d\n",
                     DevcloudSync::maxPageSize);
        return 2;
    }

    const int delayMs = parser.value(delayOption).toInt(&ok);
    if (!ok || delayMs < 0 || delayMs > 60000) {
        std::fprintf(stderr, "devcloud: --sync-delay-ms must be a number from 0 to 60000\n");
        return 2;
    }

    DevcloudServer server(QDir(parser.value(dataOption)).absolutePath(), pageSize, delayMs);
    const quint16 bound = server.listen(static_cast<quint16>(port));
    if (bound == 0) {
        std::fprintf(stderr, "devcloud: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    QSocketNotifier stdinWatch(STDIN_FILENO, QSocketNotifier::Read);
    stdinWatch.setEnabled(parser.isSet(stdinOption));
    QObject::connect(&stdinWatch, &QSocketNotifier::activated, &app, [&app] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });

    // The test runner reads this line to learn the port.
    std::printf("devcloud listening on http://127.0.0.1:%u\n", bound);
    std::fflush(stdout);
    return app.exec();
}
