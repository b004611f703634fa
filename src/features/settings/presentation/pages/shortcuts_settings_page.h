#pragma once

#include "core/models/shortcut_command.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QListView;
class QPushButton;
class SearchField;
class ShortcutListModel;
class ShortcutProvider;
class ShortcutRowDelegate;

// The keyboard commands in two groups, searchable by label, description and combination,
// each opening the shortcut edit dialog; a customised command can go back to its default, and all can
// after a confirmation. Everything goes through ShortcutProvider.
class ShortcutsSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutsSettingsPage(QWidget* parent = nullptr);

    // The commands whose lower-cased label, description or displayed combination contains the
    // trimmed, lower-cased query; all of them for a blank query.
    static QList<ShortcutCommand> filterList(const QList<ShortcutCommand>& commands, const QString& query);

    SearchField* searchField() const { return _search; }
    QPushButton* resetAllButton() const { return _resetAll; }
    QListView* navigationList() const { return _navigationList; }
    QListView* actionList() const { return _actionList; }
    ShortcutListModel* navigationModel() const { return _navigationModel; }
    ShortcutListModel* actionModel() const { return _actionModel; }
    QLabel* noMatchLabel() const { return _noMatch; }
    QWidget* navigationGroup() const { return _navigationGroup; }
    QWidget* actionGroup() const { return _actionGroup; }

    QCoro::Task<> confirmResetAll();
    QCoro::Task<> openEditDialog(QString id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildGroup(const QString& label, ShortcutListModel* model, QListView*& list);
    void render();
    void act(const QString& key, const QString& id);

    ShortcutProvider& _shortcuts;
    QString _query;
    SearchField* _search;
    QPushButton* _resetAll;
    ShortcutListModel* _navigationModel;
    ShortcutListModel* _actionModel;
    ShortcutRowDelegate* _delegate;
    QListView* _navigationList = nullptr;
    QListView* _actionList = nullptr;
    QWidget* _navigationGroup;
    QWidget* _actionGroup;
    QWidget* _empty;
    QLabel* _noMatch;
    bool _focusedOnce = false;
};
