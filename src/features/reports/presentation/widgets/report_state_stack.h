#pragma once

#include <QStackedWidget>

class AppEmptyState;
class AppLoadingState;
class PullToRefreshArea;
class QLabel;
class QVBoxLayout;

// The four faces of a GST report view, built once: the loading state with the view's message, the
// load's error alone in red, the view's empty state, and its content in a column that scrolls and
// can be pulled down to reload. The content takes the keyboard (Tab reaches it, the arrow and page
// keys scroll it) and wears the focus ring meanwhile.
class ReportStateStack : public QStackedWidget {
    Q_OBJECT
public:
    enum class State { loading, error, empty, content };

    ReportStateStack(const QString& loadingMessage, const QString& emptyIcon, const QString& emptyTitle,
                     const QString& emptyHint, QWidget* parent = nullptr);

    // Where the view puts its content, top to bottom.
    QVBoxLayout* contentColumn() const { return _column; }
    PullToRefreshArea* contentArea() const { return _area; }

    void showLoading();
    void showError(const QString& message);
    void showEmpty();
    void showContent();
    State state() const { return _state; }
    QString errorText() const;

signals:
    void refreshRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();

    AppLoadingState* _loading;
    QLabel* _error;
    QWidget* _emptyPage;
    PullToRefreshArea* _area;
    QVBoxLayout* _column;
    State _state = State::content;
    bool _dark = false;
};
