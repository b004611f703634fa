#pragma once

#include "core/models/shortcut_command.h"

#include <QCoroTask>
#include <QDialog>

#include <optional>

class Chip;
class KeyRecordBox;
class NoticeBox;
class QComboBox;
class QLabel;
class QPushButton;
class ShortcutProvider;

// Gives one keyboard command a new combination: the four modifier chips and a primary key, recorded
// from the next key press or picked from a list. It warns when another command holds the
// combination (saving takes it over: the other command gets this one's previous combination), and
// refuses a combination without Ctrl, Alt or Win unless its key is F1 to F12.
class ShortcutEditDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int maxWidth = 480;

    struct Outcome {
        bool saved = false;
        // The command that gave up the combination, as it is after the save.
        std::optional<ShortcutCommand> displaced;
    };

    // The 53 keys of the pick list: A-Z, 0-9, F1-F12, ",", ".", "Enter", "Space", "Escape".
    static const QStringList& pickKeys();
    // The text a pressed key records, or empty for a key that records nothing.
    static QString keyText(int key);

    // Opens the dialog over `context`'s window; completes when it has closed.
    static QCoro::Task<Outcome> show(QWidget* context, ShortcutCommand command);

    ShortcutEditDialog(QWidget* parent, ShortcutCommand command);

    // "Ctrl + Shift + P".
    QString candidatePreview() const;
    // "Control", "Shift", "Alt", "Meta" for the set flags, in this order.
    QStringList currentModifiers() const;
    QString selectedKey() const { return _selectedKey; }
    bool isRecording() const;
    const Outcome& outcome() const { return _outcome; }

    QLabel* previewLabel() const { return _preview; }
    Chip* modifierChip(const QString& name) const;
    KeyRecordBox* keyBox() const { return _keyBox; }
    QComboBox* pickList() const { return _pick; }
    NoticeBox* conflictBox() const { return _conflict; }
    NoticeBox* refusalBox() const { return _refusal; }
    QPushButton* resetButton() const { return _reset; }
    QPushButton* cancelButton() const { return _cancel; }
    QPushButton* saveButton() const { return _save; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onKeyCaptured(int key);
    void resetToDefault();
    void save();
    void render();

    ShortcutProvider& _shortcuts;
    const ShortcutCommand _command;
    bool _ctrl = false;
    bool _shift = false;
    bool _alt = false;
    bool _meta = false;
    QString _selectedKey;
    Outcome _outcome;

    QLabel* _preview;
    QList<QPair<QString, Chip*>> _chips;
    KeyRecordBox* _keyBox;
    QComboBox* _pick;
    NoticeBox* _conflict;
    NoticeBox* _refusal;
    QPushButton* _reset;
    QPushButton* _cancel;
    QPushButton* _save;
};
