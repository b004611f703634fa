#pragma once

#include <QWidget>

class QLabel;

// The placeholder of a list that is loading: a turning progress circle with a message under it.
class AppLoadingState : public QWidget {
    Q_OBJECT
public:
    explicit AppLoadingState(const QString& message, QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString message() const;

private:
    QLabel* _text;
};
