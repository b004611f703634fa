#pragma once

#include "core/models/app_update_model.h"

#include <QCoroTask>
#include <QDialog>
#include <QPointer>

#include <optional>

class CircularProgress;
class DownloadCancellation;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// Offers a release: what changes, then the download with its progress, then the note that the
// installer runs and the program should be closed. It covers the window it is shown over; a click
// beside the card, Escape or "Later" put off a release that is not mandatory. A mandatory release
// cannot be put off, but its download can be cancelled and tried again. A close the program orders
// itself (the system ending it closes every window) goes through whatever the offer shows, a running
// download cancelled; the user's close of the window is Escape.
class AppUpdateDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog over `context`'s window and completes when it has closed.
    static QCoro::Task<void> show(QWidget* context, QString currentVersionName, AppUpdateModel release);

    AppUpdateDialog(QWidget* parent, QString currentVersionName, AppUpdateModel release);
    ~AppUpdateDialog() override;

    bool isDownloading() const { return _downloading; }
    bool isFinished() const { return _finished; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> _startDownload();
    QWidget* buildOfferView();
    QWidget* buildFinishedView();
    void render();
    void coverHostWindow();
    bool mayBePutOff() const;

    const QString _currentVersionName;
    const AppUpdateModel _release;

    bool _downloading = false;
    bool _finished = false;
    double _progress = 0;
    QString _downloadedText = QStringLiteral("0.0MB");
    QString _totalText;
    std::optional<QString> _errorText;
    QPointer<DownloadCancellation> _cancellation;

    QFrame* _card = nullptr;
    QStackedWidget* _views = nullptr;
    QFrame* _errorBox = nullptr;
    QLabel* _errorLabel = nullptr;
    QWidget* _progressBlock = nullptr;
    QProgressBar* _progressBar = nullptr;
    QLabel* _progressText = nullptr;
    QPushButton* _later = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _updateNow = nullptr;
    CircularProgress* _spinner = nullptr;
};
