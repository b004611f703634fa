#pragma once

#include <QWidget>

#include <optional>

class AppEmptyState;
class AppLoadingState;
class QAbstractItemView;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The frame of a list screen, built once: a header (title, search, buttons), an optional KPI area,
// and under them one of four states in a stack: the content, the empty state, the error (its text
// and "Retry") or the loading state. The content is a wide view and, optionally, a narrow one on the
// same model (a DataTable and a CardListView): below 900 pixels of the frame's width the narrow one
// shows, with the same current row. Switching states or layouts never rebuilds a view. A window too
// short for the header, the figures and a list of useful height scrolls the frame as a whole, so
// stacked figure cards show whole instead of being squeezed under the search.
class ListPageFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowWidth = 900;
    // The least height the list (or its empty, error or loading state) is given.
    static constexpr int listMinimumHeight = 240;
    enum class State { content, empty, error, loading };

    explicit ListPageFrame(QWidget* parent = nullptr);

    // The frame takes ownership of what it is given.
    void setHeader(QWidget* header);
    void setKpiArea(QWidget* area);
    // The KPI area as a column of rows 16 apart (figures, search, chips), made on first use.
    QVBoxLayout* kpiColumn();
    QWidget* kpiArea() const { return _kpis; }
    void setViews(QWidget* wide, QWidget* narrow = nullptr);
    void setEmptyTexts(const QString& title, const QString& subtitle);
    void setLoadingText(const QString& message);

    void setState(State state);
    State state() const { return _state; }
    // Shows the error state with this text (plain).
    void showError(const QString& message);
    // What a finished load shows: its error when it has one, else the empty state or the content.
    void showLoaded(const std::optional<QString>& error, bool empty);
    QString errorText() const;

    bool isNarrow() const { return _narrow; }
    QScrollArea* scrollArea() const { return _scroll; }
    // The view shown for the current width.
    QWidget* currentView() const;
    QWidget* wideView() const { return _wide; }
    QWidget* narrowView() const { return _narrowView; }
    AppEmptyState* emptyState() const { return _empty; }
    AppLoadingState* loadingState() const { return _loading; }
    QPushButton* retryButton() const { return _retry; }

signals:
    void retryRequested();
    void narrowChanged(bool narrow);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyWidth(int width);
    void showView();

    QScrollArea* _scroll;
    QWidget* _body;
    QVBoxLayout* _layout;
    QWidget* _header = nullptr;
    QWidget* _kpis = nullptr;
    QVBoxLayout* _kpiColumn = nullptr;
    QStackedWidget* _states;
    QStackedWidget* _views;
    QWidget* _wide = nullptr;
    QWidget* _narrowView = nullptr;
    AppEmptyState* _empty;
    QWidget* _error;
    QLabel* _errorText;
    QPushButton* _retry;
    AppLoadingState* _loading;
    State _state = State::content;
    bool _narrow = false;
};
