/*
 * Keeps a list of keyed entries parallel to the tabs of a QTabBar, so callers can name a tab by
 * key while Qt works with indexes. Every keyed call looks its index up in that list first, and an
 * unknown key changes nothing. The position in the list must equal the tab's index, so tabs have
 * to be added through the keyed call and stay in that order.
 */
#include "core/widgets/tab_bar_with_counts.h"

#include "core/widgets/button_text.h"

#include <QLabel>

TabBarWithCounts::TabBarWithCounts(QWidget* parent) : QTabBar(parent) {
    setDrawBase(false);
    setExpanding(false);
    setDocumentMode(true);
    // QTabBar reports -1 when no tab is current, so the index is checked before it is turned into
    // a key.
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < _tabs.size())
            emit currentKeyChanged(_tabs.at(index).key);
    });
}

void TabBarWithCounts::addKeyedTab(const QString& key, const QString& title) {
    auto* badge = new QLabel(this);
    badge->setObjectName(QStringLiteral("tab_badge"));
    badge->setTextFormat(Qt::PlainText);
    badge->hide();
    // The entry has to be in the list before addTab: the first tab added becomes current at once,
    // and the handler of currentChanged then looks up its key.
    _tabs.append(Tab{key, title, -1, badge});
    addTab(ButtonText::literal(title));
}

int TabBarWithCounts::indexOfKey(const QString& key) const {
    for (int i = 0; i < _tabs.size(); ++i) {
        if (_tabs.at(i).key == key)
            return i;
    }
    return -1;
}

QString TabBarWithCounts::currentKey() const {
    const int index = currentIndex();
    return index >= 0 && index < _tabs.size() ? _tabs.at(index).key : QString();
}

void TabBarWithCounts::setCurrentKey(const QString& key) {
    if (const int index = indexOfKey(key); index >= 0)
        setCurrentIndex(index);
}

void TabBarWithCounts::setCount(const QString& key, int count) {
    const int index = indexOfKey(key);
    if (index < 0 || _tabs.at(index).count == count)
        return;
    _tabs[index].count = count;
    updateTitle(index);
}

void TabBarWithCounts::setBadge(const QString& key, const QString& badge) {
    const int index = indexOfKey(key);
    if (index < 0)
        return;
    // The label belongs to the bar and is reused: an empty badge only takes it out of the tab.
    QLabel* label = _tabs.at(index).badge;
    label->setText(badge);
    // The tab makes room for the badge, or gives it back.
    setTabButton(index, QTabBar::RightSide, badge.isEmpty() ? nullptr : label);
    label->setVisible(!badge.isEmpty());
}

QString TabBarWithCounts::badge(const QString& key) const {
    const int index = indexOfKey(key);
    return index < 0 ? QString() : _tabs.at(index).badge->text();
}

void TabBarWithCounts::updateTitle(int index) {
    const Tab& tab = _tabs.at(index);
    // The title is rebuilt from the stored plain one, so counts never pile up: "Held" with 3 gives
    // "Held (3)", with 0 "Held (0)", with -1 "Held".
    setTabText(index,
               ButtonText::literal(tab.count < 0 ? tab.title
                                                 : QStringLiteral("%1 (%2)").arg(tab.title).arg(tab.count)));
}
