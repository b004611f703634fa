#pragma once

#include "core/widgets/sheet.h"

class QListWidget;
class ReportsProvider;

// The narrow reports screen's list of every report by group: choosing one selects it (its load
// starts without waiting) and closes the sheet.
class ReportPickerSheet : public Sheet {
    Q_OBJECT
public:
    ReportPickerSheet(ReportsProvider& reports, QWidget* parent);

    QListWidget* list() const { return _list; }
    // Marks the selected report; called before each opening.
    void refresh();

private:
    ReportsProvider& _reports;
    QListWidget* _list;
};
