/*
 * Finds text that does not fit by comparing its font-metric width with the room its widget has at
 * its present size. Both functions search every descendant of the scope and skip hidden or empty
 * ones, so the window must be shown and laid out first.
 */
#include "support/cut_labels.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>

QStringList cutLabels(const QWidget& scope) {
    QStringList cut;
    for (QLabel* label : scope.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        const QFontMetrics metrics(label->font());
        const int width = label->contentsRect().width();
        bool wide = false;
        if (label->wordWrap()) {
            // Wrapping breaks between words, so a word wider than the label is cut however tall
            // the label is.
            for (const QString& word : label->text().split(QRegularExpression(QStringLiteral("\\s+"))))
                wide = wide || metrics.horizontalAdvance(word) > width;
            // heightForWidth answers for the whole label, margins included, so it is compared with
            // the full height and not with the contents' height.
            wide = wide || label->height() < label->heightForWidth(label->width());
        } else {
            for (const QString& line : label->text().split(QLatin1Char('\n')))
                wide = wide || metrics.horizontalAdvance(line) > width;
        }
        if (wide)
            cut.append(label->text());
    }
    return cut;
}

QStringList cutPlaceholders(const QWidget& scope) {
    // A line edit keeps two pixels either side of its text.
    constexpr int kTextMargin = 2;
    QStringList cut;
    for (QLineEdit* edit : scope.findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || edit->placeholderText().isEmpty())
            continue;
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        // With 100 pixels of contents and no text margins, 96 are left after the two-pixel gaps,
        // and 76 once a visible 20-pixel button is taken off.
        int room = edit->style()
                       ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                       .marginsRemoved(edit->textMargins())
                       .width() -
                   2 * kTextMargin;
        // Icons and buttons the edit holds inside itself take their room from the text.
        for (const QWidget* inside : edit->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (inside->isVisible())
                room -= inside->width();
        if (QFontMetrics(edit->font()).horizontalAdvance(edit->placeholderText()) > room)
            cut.append(edit->placeholderText());
    }
    return cut;
}
