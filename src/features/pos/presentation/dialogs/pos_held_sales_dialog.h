#pragma once

#include "core/widgets/responsive_dialog.h"

class PosHeldSalesModel;
class PosProvider;
class QListView;
class QStackedWidget;

// "Held Sales": the parked bills, each with "Resume" (which brings it back into the cart and closes)
// and "Discard" (which drops it and leaves the dialog open); "No held sales" once none is left. With
// a bill in the cart, Resume first asks whether to hold that bill, discard it or stay. By keys: ↑/↓
// choose a bill, Enter resumes it, Delete discards it.
class PosHeldSalesDialog : public ResponsiveDialog {
    Q_OBJECT

public:
    static constexpr int width = 400;

    PosHeldSalesDialog(PosProvider& pos, const QString& currencySymbol, QWidget* parent = nullptr);

    QListView* list() const { return _list; }
    PosHeldSalesModel* model() const { return _model; }
    void resume(int row);
    void discard(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    PosProvider& _pos;
    QString _currencySymbol;
    PosHeldSalesModel* _model;
    QStackedWidget* _stack;
    QListView* _list;
};
