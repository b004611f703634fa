#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Runs the built devcloud on a free loopback port with a data folder of its own that disappears with
// the runner. Tests point the client at baseUrl() through the "retailer_api_base_url" preference.
class DevcloudRunner {
public:
    DevcloudRunner();
    ~DevcloudRunner();
    DevcloudRunner(const DevcloudRunner&) = delete;
    DevcloudRunner& operator=(const DevcloudRunner&) = delete;

    // Starts the server and waits for it to report its port. False (with errorString()) when it could
    // not start. `arguments` go to devcloud as well (e.g. "--page-size", "2").
    bool start(const QStringList& arguments = {});
    void stop();
    // Holds the server still: what is asked of it meanwhile waits unanswered until resume(), as on a
    // slow line.
    void pause();
    void resume();

    bool isRunning() const { return _process.state() == QProcess::Running; }
    // "http://127.0.0.1:PORT", empty until started.
    QString baseUrl() const { return _baseUrl; }
    QString dataFolder() const { return _data.path(); }
    QString errorString() const { return _error; }

private:
    QTemporaryDir _data;
    QProcess _process;
    QString _baseUrl;
    QString _error;
};
