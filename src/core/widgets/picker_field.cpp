#include "core/widgets/picker_field.h"

#include "core/widgets/cell_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace {
// QLineEdit's own margin beside its text.
constexpr int kTextMargin = 2;
} // namespace

PickerField::PickerField(Lookup lookup, QWidget* parent)
    : QLineEdit(parent), _lookup(std::move(lookup)), _matches(new QStandardItemModel(this)),
      _completer(new QCompleter(_matches, this)) {
    _completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    _completer->setCaseSensitivity(Qt::CaseInsensitive);
    _completer->setMaxVisibleItems(8);
    // Down on the last match (Up on the first) keeps it marked: wrapping to no match at all would make
    // Enter choose nothing, and leaving the field would then empty it.
    _completer->setWrapAround(false);
    _completer->setWidget(this);
    setClearButtonEnabled(true);
    connect(_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { pick(index.row()); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.isEmpty() && _choice) {
            _choice.reset();
            emit chosen(QString());
        }
        search(text);
    });
}

QAbstractItemView* PickerField::popup() const {
    return _completer->popup();
}

int PickerField::matchCount() const {
    return static_cast<int>(_listed.size());
}

void PickerField::setChoice(const std::optional<Choice>& choice) {
    _choice = choice;
    showChoice();
}

void PickerField::search(const QString& text) {
    _listed = _lookup ? _lookup(text.trimmed(), _limit) : QList<Choice>{};
    if (_listed.size() > _limit)
        _listed = _listed.mid(0, _limit);
    _matches->clear();
    for (const Choice& choice : _listed) {
        auto* item = new QStandardItem(
            choice.detail.isEmpty() ? choice.label : choice.label + QStringLiteral("  ·  ") + choice.detail);
        item->setEditable(false);
        _matches->appendRow(item);
    }
    if (_listed.isEmpty()) {
        _completer->popup()->hide();
        return;
    }
    _completer->complete();
    _completer->popup()->setCurrentIndex(_completer->completionModel()->index(0, 0));
}

void PickerField::pick(int row) {
    if (row < 0 || row >= _listed.size())
        return;
    _choice = _listed.at(row);
    _completer->popup()->hide();
    showChoice();
    emit chosen(_choice->id);
}

void PickerField::showChoice() {
    setText(_choice ? _choice->label : QString());
    // A name longer than the box shows its start, not its end.
    setCursorPosition(0);
}

QRect PickerField::textArea() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QRect area =
        style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    for (const QToolButton* side : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (side->isVisible() && side->x() > area.center().x())
            area.setRight(qMin(area.right(), side->x() - 1));
    return area.adjusted(kTextMargin, 0, -kTextMargin, 0);
}

QString PickerField::shownText() const {
    if (hasFocus() || !_choice || text() != _choice->label)
        return text();
    const QFontMetrics metrics(font());
    const int width = textArea().width();
    const QString& label = _choice->label;
    if (metrics.horizontalAdvance(label) <= width)
        return label;
    const qsizetype open = label.endsWith(QLatin1Char(')')) ? label.lastIndexOf(QStringLiteral(" (")) : -1;
    if (open <= 0)
        return CellDelegate::elide(metrics, label, width);
    const QString bracket = label.mid(open);
    const int room = width - metrics.horizontalAdvance(bracket);
    // The name's start comes first: the bracket stays only while the name keeps half the box.
    if (room < width / 2)
        return CellDelegate::elide(metrics, label, width);
    return CellDelegate::elide(metrics, label.left(open), room) + bracket;
}

void PickerField::paintEvent(QPaintEvent* event) {
    const QString shown = shownText();
    if (shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(textArea(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

int PickerField::markedRow() const {
    const QAbstractItemView* list = _completer->popup();
    return list->isVisible() && list->currentIndex().isValid() ? list->currentIndex().row() : -1;
}

bool PickerField::event(QEvent* event) {
    // A cut label shows whole in the tooltip, as plain text.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (shownText() != text())
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("<qt>") + text().toHtmlEscaped() + QStringLiteral("</qt>"),
                               this);
        else
            QToolTip::hideText();
        return true;
    }
    // Tab or Shift+Tab on a marked match chooses it before the focus moves on, as Enter does: leaving
    // the field would otherwise drop what was marked.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && markedRow() >= 0) {
            pick(markedRow());
            const bool done = QLineEdit::event(event);
            keepMovedFocus();
            return done;
        }
    }
    return QLineEdit::event(event);
}

void PickerField::keyPressEvent(QKeyEvent* event) {
    // Down opens the list of everything (up to the limit) when it is not open.
    if (event->key() == Qt::Key_Down && !_completer->popup()->isVisible()) {
        search(_choice && text() == _choice->label ? QString() : text());
        return;
    }
    // Enter on a marked match chooses it, and the focus goes on to the next field as Tab takes it
    // (the fields the choice showed included), so the form goes on being typed.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       !(event->modifiers() & ~Qt::KeypadModifier);
    if (const int row = markedRow(); enter && row >= 0) {
        pick(row);
        event->accept();
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &tab);
        keepMovedFocus();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void PickerField::keepMovedFocus() {
    if (_movedTo)
        _movedTo->removeEventFilter(this);
    QWidget* now = QApplication::focusWidget();
    _movedTo = now != this ? now : nullptr;
    if (_movedTo)
        _movedTo->installEventFilter(this);
}

bool PickerField::eventFilter(QObject* watched, QEvent* event) {
    // A key or a click where the focus went: from now on the user moves it.
    if (watched == _movedTo &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)) {
        watched->removeEventFilter(this);
        _movedTo = nullptr;
    }
    return QLineEdit::eventFilter(watched, event);
}

void PickerField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (!_movedTo)
        return;
    // The window hands the keyboard back to the field it left for the list (a window manager does so
    // once the list has gone): the focus goes on to where the choice moved it. Tab or a click back
    // into the field is the user's own move.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        _movedTo->removeEventFilter(this);
        _movedTo = nullptr;
        return;
    }
    QTimer::singleShot(0, this, [target = _movedTo] {
        if (target && target->isVisible() && target->isEnabled())
            target->setFocus(Qt::TabFocusReason);
    });
}

void PickerField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The list opening takes the focus for a moment; leaving for another control ends the search.
    if (event->reason() != Qt::PopupFocusReason) {
        _completer->popup()->hide();
        showChoice();
    }
}
