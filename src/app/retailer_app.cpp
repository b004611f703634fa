#include "app/retailer_app.h"

RetailerApp::RetailerApp(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Tembro Razado RUR"));
    resize(1280, 800);
}
