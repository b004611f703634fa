#pragma once

#include <QWidget>

class CardListView;
class ChipRow;
class ListPageFrame;
class NoticeBox;
class PartnerProvider;
class QPushButton;
class QStackedWidget;
class QToolButton;
class SettingsProvider;
class TabBarWithCounts;
struct PartnerTransfer;

// "/partnerships": the transfers the own business received and sent, on two tabs of cards under one
// status filter. A pending received transfer is answered from its card (accept or reject); a sent one
// opens its full record. "Transfer Stock" sends stock to a partner. Built once; the lists, counts and
// error strip are set in place when PartnerProvider changes, and a failed action's reason stays in the
// strip above the lists it left as they were. Each time the page is shown the transfers reload after its
// first frame.
class PartnershipsPage : public QWidget {
    Q_OBJECT
public:
    explicit PartnershipsPage(QWidget* parent = nullptr);

    ListPageFrame* frame() const { return _frame; }
    TabBarWithCounts* tabBar() const { return _tabs; }
    ChipRow* statusChips() const { return _chips; }
    NoticeBox* errorStrip() const { return _errorStrip; }
    QToolButton* refreshButton() const { return _refresh; }
    QPushButton* transferButton() const { return _transfer; }
    // The cards of a tab (0: incoming, 1: outgoing).
    CardListView* cards(int tab) const;

    void openTransferSheet();
    void openAccept(const QString& transferId);
    void openReject(const QString& transferId);
    void openDetail(const QString& transferId);

private:
    void render();
    // The transfer of this id in the list of `tab`, if it is still listed.
    const PartnerTransfer* find(int tab, const QString& id) const;

    PartnerProvider& _partners;
    SettingsProvider& _settings;
    ListPageFrame* _frame;
    QToolButton* _refresh;
    QPushButton* _transfer;
    TabBarWithCounts* _tabs;
    ChipRow* _chips;
    NoticeBox* _errorStrip;
    QStackedWidget* _lists;
    QList<CardListView*> _cardLists;
};
