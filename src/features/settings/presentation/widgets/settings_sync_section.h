#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class BusyButton;
class NoticeBox;
class QLabel;
class QVBoxLayout;
class SyncProvider;
class WrapRow;

// Sync (send, then fetch), pull only and push only, with the last sync time, the changes waiting to be
// sent, the progress, success or failure text, and the counts of the latest pull per table; all of it
// read from SyncProvider, so it survives leaving the section.
class SettingsSyncSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSyncSection(QWidget* parent = nullptr);

    BusyButton* syncButton() const { return _syncNow; }
    BusyButton* pullButton() const { return _pull; }
    BusyButton* pushButton() const { return _push; }
    QLabel* lastSyncLabel() const { return _lastSync; }
    QLabel* pendingLabel() const { return _pending; }
    NoticeBox* statusBanner() const { return _status; }
    NoticeBox* errorBanner() const { return _error; }
    QWidget* summaryBox() const { return _summaryBox; }
    // The texts of the summary's chips, in order.
    QStringList summaryChips() const { return _chipTexts; }

    // "Batches: 3 new, 1 changed" for the table "product_batches", with ", 1 removed" only when rows
    // were deleted.
    static QString chipText(const QString& table, int inserted, int updated, int deleted);

private:
    void render();
    // Runs one of the state holder's syncs and shows its sentence in a snack bar.
    QCoro::Task<> start(QCoro::Task<bool> run);

    SyncProvider& _sync;
    QLabel* _lastSync;
    QLabel* _pending;
    NoticeBox* _status;
    NoticeBox* _error;
    QWidget* _summaryBox;
    QVBoxLayout* _summaryLayout;
    QPointer<WrapRow> _chips;
    QStringList _chipTexts;
    BusyButton* _syncNow;
    BusyButton* _pull;
    BusyButton* _push;
};
