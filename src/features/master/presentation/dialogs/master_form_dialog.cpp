/*
 * Turns a list of entry descriptions into a column of text fields and ties their checks and
 * refusals to the form dialog. The public constructor runs build() first, because the base class
 * needs the form widget, then delegates to the private one, which keeps the fields. Fields,
 * entries and start texts share one index throughout, so their order must agree.
 */
#include "features/master/presentation/dialogs/master_form_dialog.h"

#include "core/widgets/form_text_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

MasterFormDialog::Parts MasterFormDialog::build(const QList<Entry>& entries, const QStringList& startTexts) {
    Parts parts{new QWidget, nullptr, {}};
    parts.column = new QVBoxLayout(parts.form);
    parts.column->setContentsMargins(0, 0, 0, 0);
    parts.column->setSpacing(12);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries.at(i);
        auto* field =
            new FormTextField(entry.label, entry.icon,
                              entry.lines > 1 ? FormTextField::Kind::multiLine : FormTextField::Kind::line);
        field->setPlaceholder(entry.hint);
        if (entry.lines > 1)
            field->setVisibleLines(entry.lines);
        // value() gives an empty string past the end, so a start list shorter than the entries
        // leaves the remaining fields blank.
        field->setText(startTexts.value(i));
        parts.column->addWidget(field);
        parts.entries.append(field);
    }
    return parts;
}

MasterFormDialog::MasterFormDialog(const QString& title, const QList<Entry>& entries,
                                   const QStringList& startTexts, const QString& saveLabel, qreal maxWidth,
                                   QWidget* parent)
    : MasterFormDialog(title, entries, build(entries, startTexts), saveLabel, maxWidth, parent) {}

MasterFormDialog::MasterFormDialog(const QString& title, const QList<Entry>& entries, const Parts& parts,
                                   const QString& saveLabel, qreal maxWidth, QWidget* parent)
    : FormDialog(title, parts.form, saveLabel, maxWidth, parent), _entries(parts.entries),
      _column(parts.column) {
    setCheck([this, entries] {
        bool ok = true;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // require() stands before `&& ok` so that it runs for each required entry even after
            // one has failed; the other way round, checking would stop at the first failure.
            if (!entries.at(i).requiredMessage.isEmpty())
                ok = _entries.at(i)->require(entries.at(i).requiredMessage) && ok;
            else
                _entries.at(i)->setError(QString()); // the store's refusal of an optional entry's value
        }
        return ok;
    });
    // The first entry whose words occur in the refusal shows it; false means none claimed it.
    // Empty words are skipped because contains() is true for an empty string, which would claim
    // every refusal.
    setRefusalPlace([this, entries](const QString& refusal) {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QString& taken = entries.at(i).takenRefusal;
            if (!taken.isEmpty() && refusal.contains(taken)) {
                _entries.at(i)->setError(refusal);
                return true;
            }
        }
        return false;
    });
    // first() requires a non-empty list, so a form needs at least one entry.
    setFocusProxy(_entries.first()->editor());
}

QString MasterFormDialog::trimmedText(int index) const {
    return _entries.at(index)->text().trimmed();
}
