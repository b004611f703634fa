#pragma once

#include <QWidget>

class QLabel;

// What program this is, its version and build, and the document series this device numbers its
// invoices, credit notes and bills in.
class SettingsSystemInfoSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSystemInfoSection(QWidget* parent = nullptr);

    void setVersion(const QString& versionName, const QString& buildNumber);
    // Reads the document series again (the first document of the device assigns it).
    void refresh();

    QLabel* identityLabel() const { return _identity; }
    QLabel* seriesLabel() const { return _series; }

private:
    QLabel* _identity;
    QLabel* _series;
};
