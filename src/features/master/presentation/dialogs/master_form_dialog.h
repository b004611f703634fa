#pragma once

#include "core/widgets/form_dialog.h"

#include <QList>
#include <QString>

class FormTextField;
class QVBoxLayout;

// The add and edit form of a category, a unit or a godown: a column of labelled text entries, some
// required, checked when the user saves. The kinds differ only in their entries, titles and widths,
// which the subclasses give; a refusal of the save shows inside the form, under the entry it is
// about, and the form stays open.
class MasterFormDialog : public FormDialog {
    Q_OBJECT
public:
    struct Entry {
        QString label;
        QString hint;
        QString icon;
        // Shown when the trimmed text is empty; an empty message means the entry is optional.
        QString requiredMessage;
        // More than one makes a multi-line entry.
        int lines = 1;
        // The words by which the store refuses this entry's value as taken ("A category named"): such
        // a refusal shows under the entry. None when its value is never refused.
        QString takenRefusal = {};
    };

    // The entries in the order given, each holding its start text.
    MasterFormDialog(const QString& title, const QList<Entry>& entries, const QStringList& startTexts,
                     const QString& saveLabel, qreal maxWidth, QWidget* parent = nullptr);

    FormTextField* entry(int index) const { return _entries.at(index); }
    // The entry's text, trimmed.
    QString trimmedText(int index) const;

protected:
    // The column of the entries, for a kind that adds a widget under them.
    QVBoxLayout* column() const { return _column; }

private:
    struct Parts {
        QWidget* form;
        QVBoxLayout* column;
        QList<FormTextField*> entries;
    };
    static Parts build(const QList<Entry>& entries, const QStringList& startTexts);
    MasterFormDialog(const QString& title, const QList<Entry>& entries, const Parts& parts,
                     const QString& saveLabel, qreal maxWidth, QWidget* parent);

    QList<FormTextField*> _entries;
    QVBoxLayout* _column;
};
