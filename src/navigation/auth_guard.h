#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class AuthProvider;
class QStackedLayout;

// The sign-in gate: the splash screen while the stored session is being restored, the shell while a
// user is signed in, and the login page otherwise. It follows every change of the sign-in status.
class AuthGuard : public QWidget {
    Q_OBJECT
public:
    explicit AuthGuard(std::optional<QString> initialRoute = std::nullopt, QWidget* parent = nullptr);

    std::optional<QString> initialRoute() const { return _initialRoute; }
    // The view shown now: a SplashPage, an AppShell or the login page.
    QWidget* currentView() const { return _view; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Shown { none, splash, shell, login };
    void render();

    AuthProvider& _auth;
    std::optional<QString> _initialRoute;
    QStackedLayout* _layout;
    QPointer<QWidget> _view;
    Shown _shown = Shown::none;
    bool _firstShowDone = false;
};
