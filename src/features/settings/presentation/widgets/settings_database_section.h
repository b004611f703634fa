#pragma once

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

// Where the business's local database lives: the folder, the current business's file, whether it
// exists and its size, with copying either path and opening the folder in the file manager. It only
// reads; the paths are read afresh each time the section is shown.
class SettingsDatabaseSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsDatabaseSection(QWidget* parent = nullptr);

    // "0 B", "1023 B", "1.5 KB", "1.00 MB", "1.00 GB".
    static QString formatBytes(qint64 bytes);
    // The file manager of the system and the folder as its one argument.
    static QString fileManagerProgram();

    QLabel* directoryLabel() const { return _directory; }
    QLabel* fileNameLabel() const { return _fileName; }
    QLabel* filePathLabel() const { return _filePath; }
    QLabel* statusTag() const { return _status; }
    QLabel* sizeLabel() const { return _size; }
    QLabel* errorLabel() const { return _errorText; }
    QPushButton* copyDirectoryButton() const { return _copyDirectory; }
    QPushButton* openFolderButton() const { return _openFolder; }
    QPushButton* copyFileButton() const { return _copyFile; }
    QToolButton* refreshButton() const { return _refresh; }
    bool isLoading() const { return _isLoading; }
    void loadDatabaseStorageInfo();

private:
    void copyToClipboard(const QString& text, const QString& label);
    void openDirectory(const QString& path);
    void render();

    QString _directoryPath;
    QString _filePathText;
    QString _fileNameText;
    qint64 _fileSizeBytes = 0;
    bool _fileExists = false;
    bool _isLoading = true;
    std::optional<QString> _error;

    QToolButton* _refresh;
    QStackedWidget* _states;
    QLabel* _directory;
    QLabel* _fileName;
    QLabel* _filePath;
    QLabel* _status;
    QLabel* _size;
    QLabel* _errorText;
    QPushButton* _copyDirectory;
    QPushButton* _openFolder;
    QPushButton* _copyFile;
};
