/*
 * Shows the shortcut commands as two filtered lists and sends edits and resets to the shared
 * ShortcutProvider. Each group has its own model and list view, while one delegate draws the rows
 * of both and reports clicks on their actions. The search text and the provider's change signal
 * both lead to render(), which filters the commands again and resizes or hides the groups. Editing
 * and resetting everything run as coroutines that wait for a dialog, so they must allow for the
 * page being destroyed meanwhile.
 */
#include "features/settings/presentation/pages/shortcuts_settings_page.h"

#include "core/providers/shortcut_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/row_action_buttons.h"
#include "core/widgets/search_field.h"
#include "core/widgets/snack_bar.h"
#include "features/settings/presentation/dialogs/shortcut_edit_dialog.h"
#include "features/settings/presentation/models/shortcut_list_model.h"
#include "features/settings/presentation/widgets/settings_card.h"
#include "features/settings/presentation/widgets/shortcut_row_delegate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Written as 0xAARRGGBB; this QColor constructor ignores the alpha byte and makes the colour
// opaque.
const QColor kBlue(0xFF2563EB);
const QColor kOrange(0xFFEA580C);
} // namespace

ShortcutsSettingsPage::ShortcutsSettingsPage(QWidget* parent)
    : QWidget(parent), _shortcuts(StateHolderRegistry::current().get<ShortcutProvider>()),
      _navigationModel(new ShortcutListModel(this)), _actionModel(new ShortcutListModel(this)),
      _delegate(new ShortcutRowDelegate(this)) {
    setObjectName(QStringLiteral("shortcuts_settings_page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* header = new SettingsCard(
        QStringLiteral("keyboard_command_key"), kBlue, QStringLiteral("Desktop Shortcut Commands"),
        QStringLiteral(
            "Manage and customize key combinations for fast ERP navigation and actions. Saved locally."),
        this);
    _resetAll = new QPushButton(QStringLiteral("Reset All"), header);
    _resetAll->setProperty("variant", QStringLiteral("outlined"));
    _resetAll->setIcon(AppIcons::icon(QStringLiteral("restart_alt"), kOrange, 18));
    // The cast relies on SettingsCard giving its heading row a QHBoxLayout. The texts there hold
    // the stretch, so the button ends up at the right edge.
    static_cast<QHBoxLayout*>(header->headingRow()->layout())->addWidget(_resetAll, 0, Qt::AlignTop);
    connect(_resetAll, &QPushButton::clicked, this, [this] { confirmResetAll(); });
    // The heading card has no body of its own: drop the divider under the heading.
    if (QLayoutItem* divider = header->body()->takeAt(1)) {
        // Index 0 of the body is the heading and index 1 the divider. takeAt() hands over only the
        // layout item, so the widget has to be deleted separately or it would stay visible as a
        // child of the card.
        delete divider->widget();
        delete divider;
    }
    layout->addWidget(header);

    _search = new SearchField(
        QStringLiteral("Search shortcuts by name or keys (e.g. \"POS\", \"Ctrl+P\")..."), this);
    // The page keeps the query itself; the field reads it through the first function and writes it
    // through the second, which filters at once.
    _search->bind([this] { return _query; },
                  [this](const QString& query) {
                      _query = query;
                      render();
                  },
                  SearchField::OnShow::showHolderQuery);
    layout->addWidget(_search);

    // buildGroup() also fills the list pointer passed last. render() dereferences both lists, so
    // both groups must exist before it runs.
    _navigationGroup = buildGroup(QStringLiteral("NAVIGATION COMMANDS"), _navigationModel, _navigationList);
    layout->addWidget(_navigationGroup);
    _actionGroup = buildGroup(QStringLiteral("EVENT & ACTION TRIGGERS"), _actionModel, _actionList);
    layout->addWidget(_actionGroup);

    _empty = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(_empty);
    emptyColumn->setContentsMargins(0, 32, 0, 32);
    emptyColumn->addWidget(
        AppIcons::label(QStringLiteral("search_off"), 40, SettingsCard::mutedColor(), _empty), 0,
        Qt::AlignHCenter);
    _noMatch = SettingsCard::mutedLabel(QString(), _empty);
    _noMatch->setAlignment(Qt::AlignCenter);
    _noMatch->setWordWrap(true);
    emptyColumn->addWidget(_noMatch);
    layout->addWidget(_empty);

    // Both lists share the delegate, so this one connection serves the actions of either group.
    connect(_delegate, &ShortcutRowDelegate::triggered, this, &ShortcutsSettingsPage::act);
    // act() does not redraw after a reset; the rows follow when the provider emits changed.
    connect(&_shortcuts, &ShortcutProvider::changed, this, &ShortcutsSettingsPage::render);
    // Giving the page itself the focus puts the cursor in the search field.
    setFocusProxy(_search);
    render();
}

// Moves the focus only on the first show. Later shows, such as coming back to the page, leave the
// focus where it is.
void ShortcutsSettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The search field takes the keyboard when the page opens.
    if (_focusedOnce)
        return;
    _focusedOnce = true;
    // The zero timer delays the call until control returns to the event loop, after the show has
    // been handled. With the field as context object, the call is dropped if the field is
    // destroyed first.
    QTimer::singleShot(0, _search, [search = _search] { search->setFocus(Qt::OtherFocusReason); });
}

// Builds a caption above a framed list and returns the whole group, so that render() can hide the
// caption along with its rows. The list itself goes back through the reference parameter.
QWidget* ShortcutsSettingsPage::buildGroup(const QString& label, ShortcutListModel* model, QListView*& list) {
    auto* group = new QWidget(this);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);
    auto* caption = SettingsCard::label(label, 12, 700, group);
    QFont font = caption->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    caption->setFont(font);
    caption->setStyleSheet(QStringLiteral("color: %1; padding-left: 4px;")
                               .arg(AppTheme::of(this).color(AppTheme::ColorRole::primaryText).name()));
    column->addWidget(caption);
    auto* card = new QFrame(group);
    card->setProperty("card", true);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(1, 1, 1, 1);
    list = new QListView(card);
    list->setFrameShape(QFrame::NoFrame);
    list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    list->setModel(model);
    list->setItemDelegate(_delegate);
    // Move events then arrive without a pressed button, which the delegate needs if it is to
    // follow the pointer.
    list->setMouseTracking(true);
    // The list never scrolls by itself: render() makes it exactly as tall as its rows, so scroll
    // bars would have nothing to do.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    // Activating a row, for instance with Enter, opens the same dialog as its edit action. The
    // returned task is dropped, but the coroutine goes on running without it.
    connect(list, &QListView::activated, this, [this](const QModelIndex& index) {
        openEditDialog(index.data(ShortcutListModel::IdRole).toString());
    });
    // The current row's edit and reset take Tab after the list.
    new RowActionButtons(
        list, 0, [this](const QModelIndex& index) { return _delegate->actionsOf(index); },
        [this](const QRect& row, const QModelIndex& index) { return _delegate->actionRects(row, index); },
        [this](const QString& key, const QModelIndex& index) { _delegate->trigger(key, index); });
    cardLayout->addWidget(list);
    column->addWidget(card);
    return group;
}

QList<ShortcutCommand> ShortcutsSettingsPage::filterList(const QList<ShortcutCommand>& commands,
                                                         const QString& query) {
    // For example, " CTRL+p " becomes "ctrl+p" and finds a command displayed as "Ctrl+P". Inner
    // spaces count, so "ctrl + p" would not find it.
    const QString wanted = query.trimmed().toLower();
    if (wanted.isEmpty())
        return commands;
    QList<ShortcutCommand> result;
    for (const ShortcutCommand& command : commands) {
        if (command.label().toLower().contains(wanted) || command.description().toLower().contains(wanted) ||
            command.displayLabel().toLower().contains(wanted))
            result.append(command);
    }
    return result;
}

// Brings models, heights and visibility in line with the provider and the query. It can be called
// at any time after construction, since it derives everything anew and keeps no state between
// calls.
void ShortcutsSettingsPage::render() {
    const QList<ShortcutCommand> navigation = filterList(_shortcuts.navigationCommands(), _query);
    const QList<ShortcutCommand> actions = filterList(_shortcuts.actionCommands(), _query);
    _navigationModel->setCommands(navigation);
    _actionModel->setCommands(actions);
    // Three matches give three times rowHeight, and no match gives 0. This holds only while every
    // row has that same height.
    _navigationList->setFixedHeight(static_cast<int>(navigation.size()) * ShortcutRowDelegate::rowHeight);
    _actionList->setFixedHeight(static_cast<int>(actions.size()) * ShortcutRowDelegate::rowHeight);
    // A group without matches disappears with its caption, while the other one stays.
    _navigationGroup->setVisible(!navigation.isEmpty());
    _actionGroup->setVisible(!actions.isEmpty());
    _noMatch->setText(QStringLiteral("No shortcut commands found matching \"%1\"").arg(_query));
    // The message is for the case where both groups are empty; a match in either one hides it.
    _empty->setVisible(navigation.isEmpty() && actions.isEmpty());
}

// Only "reset" is told apart; any other key opens the edit dialog.
void ShortcutsSettingsPage::act(const QString& key, const QString& id) {
    if (key == QLatin1String("reset"))
        _shortcuts.resetShortcut(id);
    else
        openEditDialog(id);
}

// The id is taken by value, so the coroutine owns its copy and does not depend on the caller's
// string.
QCoro::Task<> ShortcutsSettingsPage::openEditDialog(QString id) {
    // A copy rather than a pointer into the provider's list, because the label is still needed
    // after the dialog has closed and the list may have changed by then.
    std::optional<ShortcutCommand> command;
    for (const ShortcutCommand& candidate : _shortcuts.commands()) {
        if (candidate.id() == id)
            command = candidate;
    }
    // An id the provider does not know ends here, without a dialog.
    if (!command)
        co_return;
    QPointer<ShortcutsSettingsPage> self(this);
    auto dialog = ShortcutEditDialog::show(this, *command);
    const ShortcutEditDialog::Outcome outcome = co_await std::move(dialog);
    // The page may be gone once the wait is over, so self is tested before this is used again. A
    // dialog closed without saving gives no message.
    if (!self || !outcome.saved)
        co_return;
    QString text = QStringLiteral("Updated shortcut for \"%1\"").arg(command->label());
    // Saving can take the combination from another command; the message then names that command
    // and the keys it has now. Passing both texts in one arg() call keeps a "%1" inside a label
    // from being replaced.
    if (outcome.displaced)
        text += QStringLiteral("; \"%1\" now uses %2")
                    .arg(outcome.displaced->label(), outcome.displaced->displayLabel());
    SnackBar::show(this, text, SnackBar::Kind::info);
}

// The reset happens in the function given to the dialog, not after the wait. That function
// captures the provider instead of the page, so the reset does not need the page to exist; only
// the message does.
QCoro::Task<> ShortcutsSettingsPage::confirmResetAll() {
    QPointer<ShortcutsSettingsPage> self(this);
    ShortcutProvider* shortcuts = &_shortcuts;
    auto dialog = AppConfirmDialog::show(
        this, QStringLiteral("Reset All Shortcuts"),
        QStringLiteral(
            "Are you sure you want to restore all keyboard shortcut commands to their factory defaults?"),
        QStringLiteral("Reset to Defaults"), kOrange, [self, shortcuts]() -> QCoro::Task<void> {
            shortcuts->resetAllToDefaults();
            if (self)
                SnackBar::show(self, QStringLiteral("All shortcuts have been reset to default."),
                               SnackBar::Kind::info);
            // Makes the lambda a coroutine, as its Task return type requires, although it waits
            // for nothing.
            co_return;
        });
    co_await std::move(dialog);
}
