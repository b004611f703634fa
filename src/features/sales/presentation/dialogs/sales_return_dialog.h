#pragma once

#include "core/widgets/form_dialog.h"
#include "features/sales/data/sales_return_draft_item.h"
#include "features/sales/presentation/providers/sales_return_selection.h"

#include <QList>

#include <functional>
#include <optional>

class FormTextField;
class NoticeBox;
class QComboBox;
class QLabel;
class QuantityStepper;

// "Process Return": one card per line of the sale with what was bought, already returned and is
// left, a stepper bounded by what is left (one unit a step, or the fraction left) and the condition
// of the units taken back, which stands beside the quantity in the Tab order once there is one; a
// fully returned line says so and has no controls, and a sale with nothing left says so and cannot be
// submitted. The condition changes by ↑/↓, Space or the mouse only: text typed on it goes on into the
// reason, so a remark typed after Tab neither picks a condition by its first letter nor is lost. Submitting
// hands the chosen lines and the reason to the submit action; nothing chosen is said in a snack bar; a
// refusal shows inside the dialog, which stays open.
class SalesReturnDialog : public FormDialog {
    Q_OBJECT
public:
    // Nothing when the return was recorded, else the reason it was not.
    using OnSubmit = std::function<std::optional<QString>(const QList<SalesReturnDraftItem>& items,
                                                          const QString& remarks)>;

    // `returned`: what earlier credit notes took back by sale item id; `readError`: why that could not
    // be read (the dialog then offers the sold quantities and the store judges).
    SalesReturnDialog(const SaleWithDetails& sale, const QMap<QString, double>& returned,
                      const std::optional<QString>& readError, const QString& currencySymbol,
                      OnSubmit onSubmit, QWidget* parent = nullptr);

    const SalesReturnSelection& selection() const { return _selection; }
    // The line's stepper and condition choice; none for a fully returned line.
    QuantityStepper* stepper(int line) const { return _lines.value(line).stepper; }
    QComboBox* conditionChoice(int line) const { return _lines.value(line).condition; }
    QLabel* lineFacts(int line) const { return _lines.value(line).facts; }
    // "At most 3 can be returned", shown while the quantity typed on the line is above what is left.
    QLabel* lineLimit(int line) const { return _lines.value(line).limit; }
    // The notice of a fully returned sale or of a failed read; hidden otherwise.
    NoticeBox* notice() const { return _notice; }
    FormTextField* remarksField() const { return _remarks; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SalesReturnDialog(QWidget* form, const SaleWithDetails& sale, const QMap<QString, double>& returned,
                      const std::optional<QString>& readError, const QString& currencySymbol,
                      OnSubmit onSubmit, QWidget* parent);
    struct Line {
        QLabel* facts = nullptr;
        QuantityStepper* stepper = nullptr;
        QComboBox* condition = nullptr;
        QLabel* limit = nullptr;
    };
    void buildForm(QWidget* form, const QString& symbol, const std::optional<QString>& readError);
    QWidget* lineCard(int index, const QString& symbol, QWidget* parent);
    std::optional<QString> submit();

    SalesReturnSelection _selection;
    OnSubmit _onSubmit;
    QList<Line> _lines;
    NoticeBox* _notice = nullptr;
    FormTextField* _remarks = nullptr;
};
