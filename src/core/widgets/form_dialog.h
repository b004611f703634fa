#pragma once

#include "core/widgets/responsive_dialog.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class BusyButton;
class EnterWalk;
class NoticeBox;
class QPushButton;
class QVBoxLayout;

// The dialog of every form, on ResponsiveDialog: the caller's fields, a refusal box above them,
// "Cancel" and a save button that shows progress. Save runs the check, then the submit; a refused
// check puts the keyboard in the first field it refused, and each of its sentences goes as soon as
// its field is mended; a refusal (the submit's text) shows inside the dialog, under its field when it
// is about one, and the dialog stays open with everything typed; success closes it (accepted). Enter
// walks the fields and from the last one moves to the save button without pressing it; Ctrl+Enter
// saves from any field (EnterWalk). Escape or Cancel asks first when something was typed, and does
// nothing while saving. A click outside never closes it. Open it with open() and Qt::WA_DeleteOnClose.
class FormDialog : public ResponsiveDialog {
    Q_OBJECT
public:
    // A refusal to show, or nothing when the submit succeeded.
    using Submit = std::function<std::optional<QString>()>;
    using AsyncSubmit = std::function<QCoro::Task<std::optional<QString>>()>;

    FormDialog(const QString& title, QWidget* form, const QString& saveLabel, qreal maxWidth,
               QWidget* parent = nullptr);

    // The column a form's fields stand in, `spacing` apart and with no margins of its own (the dialog
    // has them).
    static QVBoxLayout* formColumn(QWidget* form, int spacing);

    // Runs on Save before the submit: sets the fields' own error lines and returns false to stay.
    void setCheck(std::function<bool()> check) { _check = std::move(check); }
    void setSubmit(Submit submit) { _submit = std::move(submit); }
    // A refusal about one field (a name already taken): `place` shows it under that field and
    // answers true, and the keyboard goes there; any other shows in the box above the fields.
    void setRefusalPlace(std::function<bool(const QString& refusal)> place) {
        _placeRefusal = std::move(place);
    }
    // A submit that waits (a network call); the dialog may be gone when it returns.
    void setAsyncSubmit(AsyncSubmit submit) { _asyncSubmit = std::move(submit); }

    bool isDirty() const { return _dirty; }
    // The fields count as untouched again (after filling them with setValue, say).
    void markClean() { _dirty = false; }
    // Something was entered that no typed text shows (a line added from a choice, say).
    void markDirty() { _dirty = true; }
    bool isBusy() const;
    // The refusal shown ("" when none) and the box that shows it.
    QString refusal() const;
    NoticeBox* refusalBox() const { return _refusal; }
    BusyButton* saveButton() const { return _save; }
    QPushButton* cancelButton() const { return _cancel; }

public slots:
    void save();
    // Cancel and Escape: asks before dropping typed input; does nothing while saving.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void watchEdits();
    // After a refused check, while the user mends the fields.
    void recheck();
    void focusFirstRefused();
    void finish(const std::optional<QString>& refusal);
    void showRefusal(const QString& refusal);
    QCoro::Task<> runAsync();
    QCoro::Task<> askBeforeDiscarding();

    QWidget* _form;
    NoticeBox* _refusal;
    QPushButton* _cancel;
    BusyButton* _save;
    EnterWalk* _enter;
    std::function<bool()> _check;
    Submit _submit;
    AsyncSubmit _asyncSubmit;
    std::function<bool(const QString&)> _placeRefusal;
    bool _dirty = false;
    bool _saved = false;
    bool _asking = false;
    bool _watching = false;
    bool _refused = false;
};
