#pragma once

#include <QWidget>

class AppTheme;
class QLabel;

// The placeholder of an empty list: an icon, a title and a hint, centred one under the other.
// `icon` is a Material icon name such as "history" or "receipt". Follows a change of theme.
class AppEmptyState : public QWidget {
    Q_OBJECT
public:
    AppEmptyState(const QString& icon, const QString& title, const QString& subtitle,
                  QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& subtitle);
    QString title() const;
    QString subtitle() const;
    void setIcon(const QString& icon);
    QString icon() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme(const AppTheme& theme);

    bool _dark = false;

    QLabel* _icon;
    QLabel* _title;
    QLabel* _subtitle;
};
