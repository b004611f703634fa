#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class AuthProvider;
class QLabel;
class QParallelAnimationGroup;
class QVariantAnimation;

// The brand, a progress bar and a status line while the stored session is restored. It restores the
// session a second time 500 ms after it appears (the first restore starts with the sign-in state),
// and leaves its route for "/" or "/login" when it is shown under the route "/splash".
class SplashPage : public QWidget {
    Q_OBJECT
public:
    explicit SplashPage(QWidget* parent = nullptr);
    ~SplashPage() override;

    QString statusText() const { return _statusText; }

private:
    static QCoro::Task<> _initializeApp(QPointer<SplashPage> self, QPointer<AuthProvider> auth);
    void setStatusText(const QString& text);
    void _navigateToNext();

    QString _statusText = QStringLiteral("Initializing application...");
    QLabel* _status;
    QWidget* _brandTile;
    QVariantAnimation* _animController;
};
