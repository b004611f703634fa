#include "support/cut_labels.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>

QStringList cutLabels(const QWidget& scope) {
    QStringList cut;
    for (QLabel* label : scope.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        const QFontMetrics metrics(label->font());
        const int width = label->contentsRect().width();
        bool wide = false;
        if (label->wordWrap()) {
            for (const QString& word : label->text().split(QRegularExpression(QStringLiteral("\\s+"))))
                wide = wide || metrics.horizontalAdvance(word) > width;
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
