#pragma once

#include <QWidget>

#include <functional>

class ChipRow;
class InventoryProvider;
class QBoxLayout;
class QPushButton;
class SearchField;

// The search over the movements, "Adjust Stock" and the type chips. From 650 pixels of width the
// search and the button share one line; narrower, the button stands across the width under it.
class InventoryHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int oneLineWidth = 650;

    InventoryHeader(InventoryProvider& inventory, std::function<void()> onAdjustStock,
                    QWidget* parent = nullptr);

    SearchField* searchField() const { return _search; }
    QPushButton* adjustButton() const { return _adjust; }
    ChipRow* chips() const { return _chips; }
    bool isOneLine() const { return _oneLine; }
    // Shows the holder's type filter as the selected chip.
    void follow();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyWidth(int width);

    InventoryProvider& _inventory;
    QBoxLayout* _line;
    SearchField* _search;
    QPushButton* _adjust;
    ChipRow* _chips;
    bool _oneLine = true;
};
