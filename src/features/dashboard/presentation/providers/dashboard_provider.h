#pragma once

#include "core/providers/latest_read.h"
#include "features/dashboard/data/dashboard_metrics.h"

#include <QObject>

#include <optional>

// The dashboard's figures for the page; refreshed on demand and after a pull, read on the database
// worker (the answer of a refresh that a later one or a business change overtook is dropped).
class DashboardProvider : public QObject {
    Q_OBJECT
public:
    explicit DashboardProvider(QObject* parent = nullptr);

    const std::optional<DashboardMetrics>& metrics() const { return _metrics; }
    bool isLoading() const { return _isLoading; }
    const std::optional<QString>& errorMessage() const { return _errorMessage; }

    // Never throws: a failure keeps the previous figures and sets the error text.
    void refreshMetrics();

signals:
    void changed();

private:
    LatestRead _read;
    std::optional<DashboardMetrics> _metrics;
    bool _isLoading = false;
    std::optional<QString> _errorMessage;
};
