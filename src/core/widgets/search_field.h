#pragma once

#include <QLineEdit>

#include <functional>

class AppTheme;
class ListStateHolder;
class QAction;

// The search box of a list screen: a search icon, the typed text and a clear button. Bound to a
// state holder, every keystroke sets the holder's search text at once (no delay), and each time the
// field is shown it either shows the holder's search text or resets it to "", so the list is never
// filtered by text the user cannot see. A page names it as its first focus target.
class SearchField : public QLineEdit {
    Q_OBJECT
public:
    enum class OnShow { showHolderQuery, resetHolderQuery };

    explicit SearchField(const QString& placeholder, QWidget* parent = nullptr);

    void bind(ListStateHolder& holder, OnShow onShow);
    // The same for a holder that is no ListStateHolder.
    void bind(std::function<QString()> query, std::function<void(const QString&)> setQuery, OnShow onShow);

    QAction* clearAction() const { return _clear; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void followHolder();
    void applyTheme(const AppTheme& theme);

    QAction* _icon;
    QAction* _clear;
    std::function<QString()> _query;
    std::function<void(const QString&)> _setQuery;
    OnShow _onShow = OnShow::showHolderQuery;
    bool _dark = false;
};
