#include "core/widgets/dialog_focus.h"

#include "core/models/table_model_base.h"
#include "core/widgets/row_action_buttons.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace {
bool takesFocus(const QWidget* widget, const QDialog* dialog) {
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(dialog) && widget->isEnabled() &&
           !widget->focusProxy();
}

// A frame around the fields, not a field: it has the focus only when nothing else took it.
bool isContainer(const QWidget* widget) {
    return qobject_cast<const QScrollArea*>(widget) != nullptr;
}

const char* const kReturnsToProxy = "dialogFocusReturnsToProxy";
const char* const kGivesBack = "dialogFocusGivesBack";

bool canTakeFocus(const QWidget* widget) {
    return widget && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

// What a focus proxy finally hands the focus to.
QWidget* proxied(QWidget* widget) {
    while (widget && widget->focusProxy())
        widget = widget->focusProxy();
    return widget;
}

// The page around `opener` whose work goes on in its focus proxy, if there is one.
QWidget* returningPage(QWidget* opener) {
    for (QWidget* up = opener; up; up = up->parentWidget()) {
        if (up->property(kReturnsToProxy).toBool())
            return up;
    }
    return nullptr;
}

// Where the keyboard goes back to once a dialog opened from `opener` has closed: the opener, else the
// first focus target of the page around it, never a control of another window.
QWidget* returnTarget(QWidget* opener) {
    if (QWidget* page = returningPage(opener))
        return proxied(page->focusProxy());
    if (canTakeFocus(opener))
        return opener;
    for (QWidget* up = opener->parentWidget(); up; up = up->parentWidget()) {
        if (QWidget* first = proxied(up->focusProxy()); canTakeFocus(first))
            return first;
        if (up->isWindow())
            break;
    }
    return nullptr;
}

// The row a dialog was opened from, by a row's action or by Enter on the list: the keyboard goes back
// to the same row, or to the one that took its place when the dialog's work took it off the list.
struct RowPoint {
    QPointer<QAbstractItemView> view;
    QString id;
    int row = -1;
    // The row action that opened the dialog, or -1 for the list itself.
    int action = -1;
};

RowPoint rowPointOf(QWidget* opener) {
    const int action = RowActionButtons::actionIndex(opener);
    QWidget* owner = action >= 0 ? opener->parentWidget()->parentWidget() : opener;
    auto* view = qobject_cast<QAbstractItemView*>(owner);
    const QModelIndex current = view ? view->currentIndex() : QModelIndex();
    if (!current.isValid() || returningPage(opener))
        return {};
    return {view, current.data(TableModelBase::IdRole).toString(), current.row(), action};
}

bool returnToRow(const RowPoint& point) {
    QAbstractItemView* view = point.view;
    QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model || !canTakeFocus(view))
        return false;
    const int rows = model->rowCount(view->rootIndex());
    if (rows == 0)
        return false;
    int row = -1;
    if (!point.id.isEmpty()) {
        const QModelIndexList found = model->match(model->index(0, 0, view->rootIndex()),
                                                   TableModelBase::IdRole, point.id, 1, Qt::MatchExactly);
        row = found.isEmpty() ? -1 : found.first().row();
    }
    const bool left = !point.id.isEmpty() && row < 0;
    if (row < 0)
        row = qBound(0, point.row, rows - 1);
    const QModelIndex current = view->currentIndex();
    const auto* list = qobject_cast<const QListView*>(view);
    const int column = current.isValid() ? current.column() : list ? list->modelColumn() : 0;
    const QModelIndex index = model->index(row, column, view->rootIndex());
    if (index != current)
        view->setCurrentIndex(index);
    view->scrollTo(index);
    view->setFocus(Qt::OtherFocusReason);
    // The row that took the place of the one that left offers its first action.
    if (point.action >= 0)
        RowActionButtons::focusAction(view, left ? 0 : point.action);
    return true;
}

// No control of another dialog opened meanwhile takes the keyboard away from it.
bool modalElsewhere(const QWidget* target) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && !modal->isAncestorOf(target) && modal != target;
}

// A window manager may leave no window active once two windows closed one after the other (a question
// and the dialog it closed): the keys would go nowhere.
void activate(QWidget* target) {
    if (QWidget* window = target->window(); !window->isActiveWindow())
        window->activateWindow();
}

// While a reload shows the list's loading state, the keyboard waits on the page's first focus target;
// the list takes it back once it is shown again, unless the user went on meanwhile.
class RowReturn : public QObject {
public:
    RowReturn(const RowPoint& point, QWidget* parked) : QObject(point.view), _point(point), _parked(parked) {
        point.view->installEventFilter(this);
        parked->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && now != _parked)
                deleteLater();
        });
        QTimer::singleShot(kPatienceMs, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == _parked && event->type() == QEvent::KeyPress) {
            deleteLater();
        } else if (watched == _point.view && event->type() == QEvent::Show) {
            // Once the shown list has laid out its rows.
            QTimer::singleShot(0, this, [this] {
                if (_point.view && _parked && QApplication::focusWidget() == _parked &&
                    !modalElsewhere(_parked))
                    returnToRow(_point);
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int kPatienceMs = 10000;
    RowPoint _point;
    QPointer<QWidget> _parked;
};

void giveBack(const QPointer<QWidget>& from, const RowPoint& row) {
    // Once the dialog's window is gone and the one under it active again.
    QTimer::singleShot(0, qApp, [from, row] {
        if (!from)
            return;
        if (row.view && row.view->isVisible() && !modalElsewhere(row.view) && returnToRow(row)) {
            activate(row.view);
            return;
        }
        QWidget* target = returnTarget(from);
        if (!canTakeFocus(target) || modalElsewhere(target))
            return;
        target->setFocus(Qt::OtherFocusReason);
        // The page's one place of work: what it held gives way to what is typed next.
        if (auto* field = qobject_cast<QLineEdit*>(target); field && returningPage(from))
            field->selectAll();
        activate(target);
        if (row.view && !row.view->isVisible())
            new RowReturn(row, target);
    });
}

} // namespace

void DialogFocus::returnToFocusProxy(QWidget* page) {
    page->setProperty(kReturnsToProxy, true);
}

QWidget* DialogFocus::firstField(QDialog* dialog) {
    for (QWidget* widget = dialog->nextInFocusChain(); widget && widget != dialog;
         widget = widget->nextInFocusChain()) {
        if (dialog->isAncestorOf(widget) && takesFocus(widget, dialog) && !isContainer(widget) &&
            !qobject_cast<QAbstractButton*>(widget))
            return widget;
    }
    return nullptr;
}

void DialogFocus::takeKeyboard(QDialog* dialog) {
    // The control the keyboard goes back to when the dialog closes; once per opening.
    if (QWidget* opener = QApplication::focusWidget();
        opener && !dialog->isAncestorOf(opener) && !dialog->property(kGivesBack).toBool()) {
        dialog->setProperty(kGivesBack, true);
        QObject::connect(
            dialog, &QDialog::finished, dialog,
            [dialog, from = QPointer<QWidget>(opener), row = rowPointOf(opener)] {
                dialog->setProperty(kGivesBack, false);
                giveBack(from, row);
            },
            Qt::SingleShotConnection);
    }
    QWidget* focus = dialog->focusWidget();
    const bool inside =
        focus && dialog->isAncestorOf(focus) && focus->isVisibleTo(dialog) && !isContainer(focus);
    // A field the dialog chose itself before it was shown keeps the focus.
    if (!inside || qobject_cast<QAbstractButton*>(focus)) {
        QWidget* proxy = dialog->focusProxy();
        QWidget* target = proxy && proxy->isVisibleTo(dialog) ? proxy : firstField(dialog);
        if (!target && !inside) {
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->isDefault() && takesFocus(button, dialog))
                    target = button;
            }
        }
        if (target)
            target->setFocus(Qt::ActiveWindowFocusReason);
    }
    // Once shown: a window manager asked before the window is mapped may ignore the request.
    QPointer<QDialog> shown(dialog);
    QTimer::singleShot(0, dialog, [shown] {
        if (shown && shown->isVisible()) {
            shown->raise();
            shown->activateWindow();
        }
    });
}
