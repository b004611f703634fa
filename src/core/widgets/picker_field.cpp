#include "core/widgets/picker_field.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStandardItemModel>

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

void PickerField::keyPressEvent(QKeyEvent* event) {
    // Down opens the list of everything (up to the limit) when it is not open.
    if (event->key() == Qt::Key_Down && !_completer->popup()->isVisible()) {
        search(_choice && text() == _choice->label ? QString() : text());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void PickerField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The list opening takes the focus for a moment; leaving for another control ends the search.
    if (event->reason() != Qt::PopupFocusReason) {
        _completer->popup()->hide();
        showChoice();
    }
}
