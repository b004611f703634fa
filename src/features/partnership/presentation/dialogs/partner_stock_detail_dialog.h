#pragma once

#include "core/widgets/responsive_dialog.h"
#include "features/partnership/data/partner_transfer.h"

class AmountRows;
class QLabel;
class QPushButton;
class QToolButton;

// The read-only record of one transfer, as the donor tracks it: who sent it to whom, the product and
// batch that went, the money per unit and in total, when it was sent and answered, and for a
// declined transfer the notice that the stock came back.
class PartnerStockDetailDialog : public ResponsiveDialog {
    Q_OBJECT
public:
    PartnerStockDetailDialog(const QString& currencySymbol, const PartnerTransfer& transfer,
                             QWidget* parent = nullptr);

    QLabel* sentLabel() const { return _sent; }
    // Hidden while the transfer has no answer.
    QLabel* respondedLabel() const { return _responded; }
    AmountRows* money() const { return _money; }
    QToolButton* closeIcon() const { return _closeIcon; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Parts {
        QWidget* header;
        QWidget* body;
        QToolButton* closeIcon;
        QPushButton* close;
        QLabel* sent;
        QLabel* responded;
        AmountRows* money;
    };
    static Parts makeParts(const QString& currencySymbol, const PartnerTransfer& transfer);
    PartnerStockDetailDialog(const Parts& parts, QWidget* parent);

    QLabel* _sent;
    QLabel* _responded;
    AmountRows* _money;
    QToolButton* _closeIcon;
};
