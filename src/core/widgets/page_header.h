#pragma once

#include <QWidget>

class QToolButton;

// The head of a list screen: its title over a line, and a refresh button at the right.
class PageHeader : public QWidget {
    Q_OBJECT
public:
    PageHeader(const QString& title, const QString& line, const QString& refreshTip,
               QWidget* parent = nullptr);

    QToolButton* refreshButton() const { return _refresh; }

private:
    QToolButton* _refresh;
};
