#pragma once

#include <QWidget>

// The placeholder of an empty list: an icon, a title and a hint, centred one under the other.
// `icon` is a Material icon name such as "history" or "receipt".
class AppEmptyState : public QWidget {
    Q_OBJECT
public:
    AppEmptyState(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent = nullptr);
};
