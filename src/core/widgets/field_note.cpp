#include "core/widgets/field_note.h"

#include "core/theme/app_theme.h"

#include <QApplication>
#include <QPointer>

FieldNote::FieldNote(Kind kind, QWidget* parent) : QLabel(parent), _kind(kind) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    const AppTheme theme = AppTheme::of(parent);
    setStyleSheet(QStringLiteral("color: %1;")
                      .arg(AppTheme::css(theme.color(kind == Kind::error ? AppTheme::ColorRole::error
                                                                         : AppTheme::ColorRole::hint))));
    hide();
}

void FieldNote::say(const QString& text) {
    setText(text);
    setVisible(!text.isEmpty());
}

void FieldNote::recheck(QWidget* form, const std::function<void()>& check) {
    if (!form || !check)
        return;
    QList<QPair<QPointer<FieldNote>, QString>> said;
    for (FieldNote* note : form->findChildren<FieldNote*>()) {
        if (note->kind() == Kind::error)
            said.append({note, note->text()});
    }
    const QPointer<QWidget> focus = QApplication::focusWidget();
    check();
    // Only what the check takes back changes: a sentence found again keeps its words (a number box's
    // own, such as a minus sign refused as typed), and an empty note stays empty.
    for (const auto& [note, before] : said) {
        if (note && !note->text().isEmpty() && note->text() != before)
            note->say(before);
    }
    if (focus && QApplication::focusWidget() != focus)
        focus->setFocus(Qt::OtherFocusReason);
}
