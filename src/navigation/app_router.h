#pragma once

#include <QString>

class LoginPage;
class QWidget;
class RegisterPage;

// Makes the view of a named route of the root window's route stack.
class AppRouter {
public:
    // "/" and "/splash" (and no name): the sign-in gate; "/login" and "/register" their pages; any
    // other name: the sign-in gate that opens the shell on that route.
    static QWidget* generateRoute(const QString& name);
    // The fall-back for names the generator does not answer; since it answers every name, unused
    // except as the root window's safety net.
    static QWidget* unknownRoute(const QString& name);

    // The login page, leading to registration and, once signed in, back to the sign-in gate.
    static LoginPage* buildLoginPage();
    // The registration page, leading back to the page that opened it, or, once registered, to the gate.
    static RegisterPage* buildRegisterPage();

private:
    // After signing in from `page`: back to the first route (the gate, which now shows the shell)
    // when there is one below, else this page's route becomes the gate. Either way one gate remains.
    static void returnToGate(const QWidget* page);
};
