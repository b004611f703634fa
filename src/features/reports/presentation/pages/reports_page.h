#pragma once

#include <QWidget>

class DocumentSummaryView;
class ElidedLabel;
class GstSummaryView;
class Gstr1ReportView;
class Gstr3bReportView;
class NavigationProvider;
class NonGstReportPlaceholder;
class QLabel;
class QPushButton;
class QStackedWidget;
class Chip;
class ReportDateFilterBar;
class ReportPickerSheet;
class ReportsProvider;

// The reports screen: the selected report's header with its export and refresh controls, the period
// bar and the report's view. From 768 pixels of the page's width the header names the report; below,
// a picker field opens the list of reports. Everything is built once and follows ReportsProvider.
class ReportsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int wideWidth = 768;

    explicit ReportsPage(QWidget* parent = nullptr);

    bool isWide() const { return _wide; }
    QPushButton* exportButton() const;
    QPushButton* refreshButton() const;
    QPushButton* pickerField() const { return _pickerField; }
    ReportPickerSheet* pickerSheet() const { return _picker; }
    ReportDateFilterBar* filterBar() const { return _filterBar; }
    QWidget* currentView() const;
    GstSummaryView* gstSummaryView() const { return _summary; }
    Gstr1ReportView* gstr1View() const { return _gstr1; }
    Gstr3bReportView* gstr3bView() const { return _gstr3b; }
    DocumentSummaryView* documentSummaryView() const { return _documents; }
    NonGstReportPlaceholder* placeholder() const { return _placeholder; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildWideHeader();
    QWidget* buildNarrowHeader();
    void refresh();
    void applyWidth(int width);
    void handleExportCsv();
    void showReportPicker();

    ReportsProvider& _reports;
    bool _wide = true;

    QWidget* _wideHeader;
    QLabel* _wideIcon = nullptr;
    ElidedLabel* _title = nullptr;
    Chip* _groupChip = nullptr;
    ElidedLabel* _description = nullptr;
    QPushButton* _wideExport = nullptr;
    QPushButton* _wideRefresh = nullptr;

    QWidget* _narrowHeader;
    QPushButton* _pickerField = nullptr;
    QLabel* _pickerIcon = nullptr;
    QLabel* _pickerGroup = nullptr;
    ElidedLabel* _pickerTitle = nullptr;
    QPushButton* _narrowExport = nullptr;
    QPushButton* _narrowRefresh = nullptr;

    ReportDateFilterBar* _filterBar;
    QStackedWidget* _views;
    GstSummaryView* _summary;
    Gstr1ReportView* _gstr1;
    Gstr3bReportView* _gstr3b;
    DocumentSummaryView* _documents;
    NonGstReportPlaceholder* _placeholder;
    ReportPickerSheet* _picker;
};
