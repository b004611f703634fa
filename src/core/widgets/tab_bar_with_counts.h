#pragma once

#include <QTabBar>

class QLabel;

// Tabs whose titles can carry a count ("Held (3)") and a small badge beside the title (a tinted pill
// such as "New"), addressed by a key instead of an index. Counts and badges are set in place.
class TabBarWithCounts : public QTabBar {
    Q_OBJECT
public:
    explicit TabBarWithCounts(QWidget* parent = nullptr);

    void addKeyedTab(const QString& key, const QString& title);
    int indexOfKey(const QString& key) const;
    QString currentKey() const;
    void setCurrentKey(const QString& key);

    // A negative count shows none.
    void setCount(const QString& key, int count);
    // An empty badge hides it.
    void setBadge(const QString& key, const QString& badge);
    QString badge(const QString& key) const;

signals:
    void currentKeyChanged(const QString& key);

private:
    struct Tab {
        QString key;
        QString title;
        int count = -1;
        QLabel* badge = nullptr;
    };
    void updateTitle(int index);

    QList<Tab> _tabs;
};
