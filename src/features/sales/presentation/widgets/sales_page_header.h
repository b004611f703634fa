#pragma once

#include <QWidget>

class QToolButton;

// The head of a sales history tab: its title over a line, and a refresh button at the right.
class SalesPageHeader : public QWidget {
    Q_OBJECT
public:
    SalesPageHeader(const QString& title, const QString& line, const QString& refreshTip,
                    QWidget* parent = nullptr);

    QToolButton* refreshButton() const { return _refresh; }

private:
    QToolButton* _refresh;
};
