/*
 * A line edit that sends what the user types to a holder through a setter, and settles the two
 * texts against each other each time it is shown. Typing raises textEdited, which reaches the
 * setter; setText() raises only textChanged, which here just shows or hides the clear button, so
 * text put in by code is not sent back.
 */
#include "core/widgets/search_field.h"

#include "core/providers/list_state_holder.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"

#include <QAction>
#include <QEvent>
#include <QPointer>

SearchField::SearchField(const QString& placeholder, QWidget* parent)
    : QLineEdit(parent), _icon(new QAction(this)), _clear(new QAction(this)) {
    setObjectName(QStringLiteral("search_field"));
    setPlaceholderText(placeholder);
    addAction(_icon, QLineEdit::LeadingPosition);
    _clear->setToolTip(QStringLiteral("Clear"));
    _clear->setVisible(false);
    addAction(_clear, QLineEdit::TrailingPosition);
    connect(_clear, &QAction::triggered, this, [this] {
        clear();
        // clear() raises only textChanged, so textEdited is emitted by hand to empty the holder's
        // query as well.
        emit textEdited(QString());
    });
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& text) { _clear->setVisible(!text.isEmpty()); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (_setQuery)
            _setQuery(text);
    });
    applyTheme(AppTheme::of(parent));
}

void SearchField::bind(ListStateHolder& holder, OnShow onShow) {
    // The guard turns null when the holder is destroyed, so the field may outlive it: the query
    // then reads as empty and typing goes nowhere.
    QPointer<ListStateHolder> guarded(&holder);
    bind([guarded] { return guarded ? guarded->searchQuery() : QString(); },
         [guarded](const QString& text) {
             if (guarded)
                 guarded->setSearchQuery(text);
         },
         onShow);
}

void SearchField::bind(std::function<QString()> query, std::function<void(const QString&)> setQuery,
                       OnShow onShow) {
    _query = std::move(query);
    _setQuery = std::move(setQuery);
    _onShow = onShow;
    // A field that is already visible gets no show event for this binding, so it settles at once.
    if (isVisible())
        followHolder();
}

void SearchField::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    followHolder();
}

void SearchField::followHolder() {
    if (!_query)
        return;
    if (_onShow == OnShow::showHolderQuery) {
        // Equal text is left alone because setText() would drop the selection and move the cursor
        // to the end.
        if (text() != _query())
            setText(_query());
    } else {
        // setText() does not reach the setter, so the holder's query is reset separately below.
        if (!text().isEmpty())
            setText(QString());
        if (!_query().isEmpty())
            _setQuery(QString());
    }
}

void SearchField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (AppTheme::followsChange(event, _dark))
        applyTheme(AppTheme::current());
}

void SearchField::applyTheme(const AppTheme& theme) {
    _dark = theme.isDark();
    const QColor muted = theme.color(AppTheme::ColorRole::secondary);
    _icon->setIcon(AppIcons::icon(QStringLiteral("search"), muted, 20));
    _clear->setIcon(AppIcons::icon(QStringLiteral("close"), muted, 18));
}
