#pragma once

#include <QWidget>

class QPushButton;

// A centred line of text followed by a link button ("Don't have an account? Register Store").
class AuthLinkRow : public QWidget {
    Q_OBJECT
public:
    AuthLinkRow(const QString& prompt, const QString& linkText, QWidget* parent = nullptr);
    QPushButton* link() const { return _link; }

signals:
    void activated();

private:
    QPushButton* _link;
};
