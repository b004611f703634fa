#pragma once

#include <QWidget>

// Stands in the page area for a route whose screen is not part of the program yet: the screen's
// name and a line saying so.
class NotBuiltPage : public QWidget {
    Q_OBJECT
public:
    explicit NotBuiltPage(const QString& title, QWidget* parent = nullptr);

    QString title() const { return _title; }

private:
    QString _title;
};
