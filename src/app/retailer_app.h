#pragma once

#include <QWidget>

// The root window of the program.
class RetailerApp : public QWidget {
    Q_OBJECT
public:
    explicit RetailerApp(QWidget* parent = nullptr);
};
