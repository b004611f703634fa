#pragma once

#include <QWidget>

class NavigationProvider;
class QLabel;
class QPushButton;
class ReportsProvider;

// The view of a catalogue report that has no figures of its own here: the entry's icon, group, title
// and description, and a button to the screen that holds the information.
class NonGstReportPlaceholder : public QWidget {
    Q_OBJECT
public:
    NonGstReportPlaceholder(ReportsProvider& reports, NavigationProvider& navigation,
                            QWidget* parent = nullptr);

    static QString buttonLabel(const QString& reportId);
    static QString destinationRoute(const QString& reportId);

    QPushButton* openButton() const { return _open; }
    void refresh();

private:
    ReportsProvider& _reports;
    NavigationProvider& _navigation;
    QLabel* _icon;
    QLabel* _group;
    QLabel* _title;
    QLabel* _description;
    QPushButton* _open;
};
