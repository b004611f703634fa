#pragma once

#include <QLabel>

// A one-line plain-text label that cuts its text with an ellipsis when it is too wide; its tooltip shows
// the whole text, escaped, so stored text never renders as markup.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    QString fullText() const { return _fullText; }
    void setFullText(const QString& text);
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateElision();

    QString _fullText;
};
