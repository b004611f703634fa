#pragma once

#include <QStringList>

// Collects every qDebug/qWarning line written while it exists, so tests can check the console texts.
class CapturedMessages {
public:
    CapturedMessages();
    ~CapturedMessages();
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    const QStringList& lines() const { return _lines; }
    bool contains(const QString& text) const;
    // Lines that contain the given text.
    QStringList matching(const QString& text) const;

private:
    QStringList _lines;
    void (*_previous)(QtMsgType, const QMessageLogContext&, const QString&) = nullptr;
};
