#pragma once

#include <QList>
#include <QWidget>

class QBoxLayout;

// Fields side by side, top-aligned, sharing the width by flex factors (1 where none is given); on a
// phone-sized window the same fields stacked and stretched to the full width. `spacing` between
// neighbours only.
class ResponsiveRowColumn : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of the children.
    explicit ResponsiveRowColumn(const QList<QWidget*>& children, const QList<int>& flexes = {},
                                 int spacing = 12, QWidget* parent = nullptr);

    bool isStacked() const { return _stacked; }
    // The flex factor of child `index`: flexes[index] when given, else 1.
    int flexAt(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void arrange();

    QList<QWidget*> _children;
    QList<int> _flexes;
    QList<QSizePolicy> _policies;
    QBoxLayout* _layout;
    bool _stacked = false;
    bool _arranged = false;
};
