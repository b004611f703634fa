#pragma once

#include <QWidget>

class AuthProvider;
class QLabel;
class QPushButton;

// Who is signed in, for which business, and the way out.
class SettingsSessionSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSessionSection(QWidget* parent = nullptr);

    QLabel* nameLabel() const { return _name; }
    QLabel* detailLabel() const { return _detail; }
    QPushButton* logoutButton() const { return _logout; }

signals:
    void logoutRequested();

private:
    void render();

    AuthProvider& _auth;
    QLabel* _name;
    QLabel* _detail;
    QLabel* _email;
    QPushButton* _logout;
};
