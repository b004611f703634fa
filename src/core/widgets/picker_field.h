#pragma once

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <optional>

class QCompleter;
class QStandardItemModel;
class QAbstractItemView;

// A searchable choice of one record among many (a customer, a supplier, a product): typing lists
// the matches the lookup gives, at most `limit` of them, in a popup, the first one marked (Down and Up
// move the mark); Enter, Tab or a click chooses, and after Enter the focus goes on to the next field. The
// lookup is the caller's own query (a repository's search with a LIMIT), never a screen's filtered
// list, so another screen's search cannot narrow it. Leaving the field without choosing shows the
// chosen record again: a label longer than the box shows its start and an ellipsis, keeping whole the
// bracket at its end that tells which record it is (a supplier's state, a product's SKU or rate), with
// the whole label in its tooltip.
class PickerField : public QLineEdit {
    Q_OBJECT
public:
    struct Choice {
        QString id;
        QString label;
        QString detail; // shown after the label in the popup (a phone number, a SKU)
    };
    using Lookup = std::function<QList<Choice>(const QString& text, int limit)>;

    explicit PickerField(Lookup lookup, QWidget* parent = nullptr);

    void setLimit(int limit) { _limit = limit; }
    int limit() const { return _limit; }
    // Emits nothing.
    void setChoice(const std::optional<Choice>& choice);
    const std::optional<Choice>& choice() const { return _choice; }
    QAbstractItemView* popup() const;
    // The matches listed now.
    int matchCount() const;
    // What the box draws: the chosen label as it fits while the field is not being typed in, else the
    // text.
    QString shownText() const;

signals:
    // After the user chose a record, or cleared the field ("" then).
    void chosen(const QString& id);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void search(const QString& text);
    // The row of the match marked in the open list, else -1.
    int markedRow() const;
    // Remembers where a choice by key moved the focus, until the user acts there.
    void keepMovedFocus();
    void pick(int row);
    void showChoice();
    // Where the text stands inside the frame, its padding and the clear button.
    QRect textArea() const;

    Lookup _lookup;
    int _limit = 20;
    QStandardItemModel* _matches;
    QCompleter* _completer;
    QList<Choice> _listed;
    std::optional<Choice> _choice;
    QPointer<QWidget> _movedTo;
};
