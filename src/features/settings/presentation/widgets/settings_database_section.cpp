/*
 * Shows where the local SQLite database lives and how much disk it takes, on a card with three
 * stacked pages: a spinner, the details and an error. The constructor builds the pages once and
 * ends with a first load; the refresh button runs the same load again. A load gathers the paths,
 * the file's existence and its size into plain members, then render() copies those members into
 * the labels and picks the page. The copy and open buttons read the same path members, so they act
 * on what the last load stored.
 */
#include "features/settings/presentation/widgets/settings_database_section.h"

#include "core/database/database_connection.h"
#include "core/platform/file_launcher.h"
#include "core/platform/platform.h"
#include "core/platform/process_launcher.h"
#include "core/utils/number_format.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/circular_progress.h"
#include "core/widgets/snack_bar.h"
#include "features/settings/presentation/widgets/settings_card.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {
const QColor kAccent(0xFF7C3AED);
const QColor kGreen(0xFF16A34A);
const QColor kOrange(0xFFEA580C);
const QColor kRed(0xFFDC2626);

// The style hint backs up the family name: where no font is called "monospace", Qt uses the hint
// to choose a fixed-pitch one. Wrapping keeps a long path inside the card, and mouse selection
// lets part of it be copied by hand.
QLabel* pathLabel(QWidget* parent) {
    auto* label = SettingsCard::label(QString(), 13, 400, parent);
    QFont mono = label->font();
    mono.setFamily(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    label->setFont(mono);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The style rule names the box by its object name, so the border stays on the frame. Without the
// selector the declarations would also apply to the labels inside it.
QFrame* framedBox(QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("database_box"));
    box->setStyleSheet(QStringLiteral("#database_box { border: 1px solid rgba(100, 116, 139, 0.35); "
                                      "border-radius: 10px; }"));
    return box;
}
} // namespace

SettingsDatabaseSection::SettingsDatabaseSection(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("settings_database_section"));
    auto* card = SettingsCard::fill(
        this,
        new SettingsCard(QStringLiteral("storage"), kAccent, QStringLiteral("Database Storage & Location"),
                         QStringLiteral("Offline SQLite database directory and local data file."), this));
    _refresh = new QToolButton(card->headingRow());
    _refresh->setIcon(AppIcons::icon(QStringLiteral("refresh"), kAccent));
    _refresh->setIconSize(QSize(22, 22));
    _refresh->setToolTip(QStringLiteral("Refresh database info"));
    _refresh->setAutoRaise(true);
    // layout() returns a plain QLayout, which has no addWidget() taking a stretch and an
    // alignment. The cast is unchecked, so it holds only while the heading row is laid out by a
    // QHBoxLayout.
    static_cast<QHBoxLayout*>(card->headingRow()->layout())->addWidget(_refresh, 0, Qt::AlignTop);
    connect(_refresh, &QToolButton::clicked, this, &SettingsDatabaseSection::loadDatabaseStorageInfo);

    // render() picks pages by number, so the order in which they are added below is fixed: 0 is
    // the spinner, 1 the details, 2 the error.
    _states = new QStackedWidget(card);
    card->body()->addWidget(_states);

    auto* loading = new QWidget(_states);
    auto* loadingLayout = new QHBoxLayout(loading);
    loadingLayout->addWidget(new CircularProgress(28, loading), 0, Qt::AlignCenter);
    _states->addWidget(loading);

    auto* shown = new QWidget(_states);
    auto* column = new QVBoxLayout(shown);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(SettingsCard::label(QStringLiteral("DATABASES DIRECTORY LOCATION"), 12, 700, shown));
    auto* folderBox = framedBox(shown);
    auto* folderRow = new QHBoxLayout(folderBox);
    folderRow->setContentsMargins(12, 10, 12, 10);
    folderRow->addWidget(AppIcons::label(QStringLiteral("folder"), 20, kAccent, folderBox), 0, Qt::AlignTop);
    _directory = pathLabel(folderBox);
    _directory->setObjectName(QStringLiteral("database_directory"));
    folderRow->addWidget(_directory, 1);
    column->addWidget(folderBox);
    auto* folderButtons = new QHBoxLayout;
    _copyDirectory = new QPushButton(QStringLiteral("Copy Directory Path"), shown);
    _copyDirectory->setIcon(AppIcons::icon(QStringLiteral("content_copy"), Qt::white, 18));
    _openFolder = new QPushButton(QStringLiteral("Open Folder in Explorer"), shown);
    _openFolder->setProperty("variant", QStringLiteral("outlined"));
    _openFolder->setIcon(AppIcons::icon(QStringLiteral("folder_open"), kAccent, 18));
    folderButtons->addWidget(_copyDirectory);
    folderButtons->addWidget(_openFolder);
    folderButtons->addStretch();
    column->addLayout(folderButtons);
    // The lambda captures the section, not the path, so it reads _directoryPath when clicked. At
    // this point the path is still empty, because the first load comes at the end of the
    // constructor.
    connect(_copyDirectory, &QPushButton::clicked, this,
            [this] { copyToClipboard(_directoryPath, QStringLiteral("Databases directory path")); });
    connect(_openFolder, &QPushButton::clicked, this, [this] { openDirectory(_directoryPath); });

    column->addSpacing(6);
    column->addWidget(SettingsCard::label(QStringLiteral("ACTIVE DATABASE FILE"), 12, 700, shown));
    auto* fileBox = framedBox(shown);
    auto* fileColumn = new QVBoxLayout(fileBox);
    fileColumn->setContentsMargins(12, 10, 12, 10);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(AppIcons::label(QStringLiteral("dataset"), 20, kAccent, fileBox));
    _fileName = SettingsCard::label(QString(), 14, 700, fileBox);
    _fileName->setObjectName(QStringLiteral("database_file_name"));
    fileRow->addWidget(_fileName, 1);
    _status = SettingsCard::label(QString(), 12, 700, fileBox);
    fileRow->addWidget(_status);
    fileColumn->addLayout(fileRow);
    _filePath = pathLabel(fileBox);
    _filePath->setObjectName(QStringLiteral("database_file_path"));
    fileColumn->addWidget(_filePath);
    auto* sizeRow = new QHBoxLayout;
    _size = SettingsCard::label(QString(), 13, 500, fileBox);
    _size->setObjectName(QStringLiteral("database_file_size"));
    sizeRow->addWidget(_size, 1);
    _copyFile = new QPushButton(QStringLiteral("Copy File Path"), fileBox);
    _copyFile->setProperty("variant", QStringLiteral("text"));
    _copyFile->setIcon(AppIcons::icon(QStringLiteral("content_copy"), kAccent, 18));
    sizeRow->addWidget(_copyFile);
    fileColumn->addLayout(sizeRow);
    column->addWidget(fileBox);
    connect(_copyFile, &QPushButton::clicked, this,
            [this] { copyToClipboard(_filePathText, QStringLiteral("Database file path")); });
    _states->addWidget(shown);

    auto* failed = new QFrame(_states);
    failed->setObjectName(QStringLiteral("database_error_box"));
    failed->setStyleSheet(
        QStringLiteral("#database_error_box { background: rgba(220, 38, 38, 0.08); border: 1px "
                       "solid rgba(220, 38, 38, 0.45); border-radius: 10px; }"));
    auto* failedRow = new QHBoxLayout(failed);
    failedRow->addWidget(AppIcons::label(QStringLiteral("error"), 20, kRed, failed), 0, Qt::AlignTop);
    _errorText = SettingsCard::label(QString(), 13, 500, failed);
    _errorText->setWordWrap(true);
    _errorText->setStyleSheet(QStringLiteral("color: %1;").arg(kRed.name()));
    failedRow->addWidget(_errorText, 1);
    _states->addWidget(failed);

    // This has to stay last: the load calls render(), which writes to the labels and the stack
    // made above, and those pointers have no value until then.
    loadDatabaseStorageInfo();
}

// Steps are powers of 1024, and a limit itself belongs to the larger unit: 1024 bytes is already
// in KB. For example, 5767168 is not below 1024 * 1024 but is below the GB limit, so it is divided
// by 1048576.0 and gives "5.50 MB". The divisors are floating point, since integer division would
// drop the fraction.
QString SettingsDatabaseSection::formatBytes(qint64 bytes) {
    // A database file that does not exist yet arrives here as 0, because the load leaves the size
    // at zero for it.
    if (bytes <= 0)
        return QStringLiteral("0 B");
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1024 * 1024)
        return NumberFormat::fixed(bytes / 1024.0, 1) + QStringLiteral(" KB");
    if (bytes < 1024LL * 1024 * 1024)
        return NumberFormat::fixed(bytes / (1024.0 * 1024), 2) + QStringLiteral(" MB");
    return NumberFormat::fixed(bytes / (1024.0 * 1024 * 1024), 2) + QStringLiteral(" GB");
}

// The choice is made at compile time: Windows builds get explorer.exe and every other build
// xdg-open. Both accept a folder as their argument, so openDirectory() needs no platform branch.
QString SettingsDatabaseSection::fileManagerProgram() {
#ifdef Q_OS_WIN
    return QStringLiteral("explorer.exe");
#else
    return QStringLiteral("xdg-open");
#endif
}

// Runs from start to end on the calling thread. Both paths are fetched before either member is
// assigned, so a throw from those two calls leaves the earlier pair intact; render() then shows
// the error page without reading them.
void SettingsDatabaseSection::loadDatabaseStorageInfo() {
    _isLoading = true;
    // An error left from an earlier load would win over fresh details, as render() tests _error
    // before it fills the labels.
    _error.reset();
    render();
    try {
        const QString directory = DatabaseConnection::getDatabasesDirectoryPath();
        const QString file = DatabaseConnection::getDatabaseFilePath();
        const QFileInfo info(file);
        _directoryPath = directory;
        _filePathText = file;
        // QFileInfo gives an empty name for a path that is empty or ends in a separator; the
        // resolved database name then takes its place.
        _fileNameText =
            info.fileName().isEmpty() ? DatabaseConnection::resolveDatabaseName() : info.fileName();
        _fileExists = info.exists();
        // SQLite keeps recent writes in the -wal file beside the database until a checkpoint, and its
        // index in -shm: the three together are what the data takes on disk.
        _fileSizeBytes = 0;
        // The first suffix is a null string, so the first pass measures the main file itself. With
        // 40960 bytes there, 8192 in -wal and 32768 in -shm the sum is 81920, shown as "80.0 KB".
        // Companions that are absent add nothing, and without the main file none are counted.
        if (_fileExists) {
            for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
                const QFileInfo part(file + suffix);
                if (part.exists())
                    _fileSizeBytes += part.size();
            }
        }
    } catch (const std::exception& e) {
        _error = QString::fromUtf8(e.what());
    }
    // Placed after the catch block so that a failed load leaves the spinner page too.
    _isLoading = false;
    render();
}

// The order of the tests is the rule: loading hides everything, an error hides the details, and
// the details are read only when neither holds.
void SettingsDatabaseSection::render() {
    if (_isLoading) {
        _states->setCurrentIndex(0);
        return;
    }
    if (_error) {
        _errorText->setText(QStringLiteral("Error reading database path: ") + *_error);
        _states->setCurrentIndex(2);
        return;
    }
    _directory->setText(_directoryPath);
    _fileName->setText(_fileNameText);
    _filePath->setText(_filePathText);
    // The tone is needed in two forms: name() gives the text colour without alpha, while the
    // separate channels build the translucent background. For green that is #16a34a over rgba(22,
    // 163, 74, 0.14).
    const QColor tone = _fileExists ? kGreen : kOrange;
    _status->setText(_fileExists ? QStringLiteral("Active") : QStringLiteral("Not Created Yet"));
    _status->setStyleSheet(
        QStringLiteral("color: %1; background: rgba(%2, %3, %4, 0.14); border-radius: 8px; padding: 2px 8px;")
            .arg(tone.name())
            .arg(tone.red())
            .arg(tone.green())
            .arg(tone.blue()));
    _size->setText(QStringLiteral("Size on Disk: ") + formatBytes(_fileSizeBytes));
    _states->setCurrentIndex(1);
}

// The label is the start of the message and names what was copied, as in "Database file path
// copied to clipboard".
void SettingsDatabaseSection::copyToClipboard(const QString& text, const QString& label) {
    QGuiApplication::clipboard()->setText(text);
    SnackBar::show(this, label + QStringLiteral(" copied to clipboard"), SnackBar::Kind::success, 2000);
}

// Makes two attempts and speaks only if both fail: first the file manager as a detached process,
// then the platform's file launcher. The message carries the reason of the first attempt, since
// the second answers only yes or no.
void SettingsDatabaseSection::openDirectory(const QString& path) {
    // The path is the program's one argument, never part of a command line.
    const std::optional<QString> failure =
        Platform::processLauncher().startDetached(fileManagerProgram(), {path});
    if (!failure)
        return;
    if (Platform::fileLauncher().open(path))
        return;
    SnackBar::show(this, QStringLiteral("Could not open directory: ") + *failure, SnackBar::Kind::info);
}
