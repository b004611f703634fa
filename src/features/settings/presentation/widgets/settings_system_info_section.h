#pragma once

#include <QWidget>

class QLabel;

// What program this is, its version and build, the document series this device numbers its
// invoices, credit notes and bills in, and the GST registration invoices are billed under (legal name,
// GSTIN and state, read-only: the registration comes from the cloud). Read again each time it is shown.
class SettingsSystemInfoSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSystemInfoSection(QWidget* parent = nullptr);

    void setVersion(const QString& versionName, const QString& buildNumber);
    // Reads the document series again (the first document of the device assigns it).
    void refresh();

    QLabel* identityLabel() const { return _identity; }
    QLabel* seriesLabel() const { return _series; }
    QLabel* registrationLabel() const { return _registration; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showRegistration();

    QLabel* _identity;
    QLabel* _series;
    QLabel* _registration;
};
