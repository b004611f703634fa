#pragma once

#include <QString>

#include <optional>

// The outcome of downloading and starting an installer. The path is set once the file was written,
// also for some failures (a metadata stub, a digest that does not match).
class AppUpdateResult {
public:
    static AppUpdateResult failure(const QString& message, std::optional<QString> filePath = std::nullopt);
    static AppUpdateResult succeeded(const QString& message, const QString& filePath);

    bool success() const { return _success; }
    const QString& message() const { return _message; }
    const std::optional<QString>& filePath() const { return _filePath; }

    // Tasks hold their result by value, so a result needs an empty state.
    AppUpdateResult() = default;

private:
    bool _success = false;
    QString _message;
    std::optional<QString> _filePath;
};
