#pragma once

#include <QWidget>

// "Powered by" followed by the branding strip, under the sign-in and registration forms.
class PoweredByFooter : public QWidget {
    Q_OBJECT
public:
    explicit PoweredByFooter(QWidget* parent = nullptr);
};
