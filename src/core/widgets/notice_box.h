#pragma once

#include <QColor>
#include <QFrame>

class QLabel;

// A tinted panel that states one thing: an icon, an optional small caption over the text, and an
// optional tag at its right end, all in the accent colour on a faint tint of it with a border.
// The text either wraps in the body style or stands large and bold (a headline figure). Built once;
// every part is set in place.
class NoticeBox : public QFrame {
    Q_OBJECT
public:
    enum class TextStyle { body, headline };

    explicit NoticeBox(TextStyle style = TextStyle::body, QWidget* parent = nullptr);

    void setAccent(const QColor& accent);
    void setIcon(const QString& ligature);
    // Hidden while empty.
    void setCaption(const QString& caption);
    void setText(const QString& text);
    // Hidden while empty.
    void setTag(const QString& tag);

    QColor accent() const { return _accent; }
    QString iconName() const { return _iconName; }
    QLabel* captionLabel() const { return _caption; }
    QLabel* textLabel() const { return _text; }
    QLabel* tagLabel() const { return _tag; }

private:
    void applyAccent();

    TextStyle _style;
    QColor _accent;
    QString _iconName;
    QLabel* _icon;
    QLabel* _caption;
    QLabel* _text;
    QLabel* _tag;
};
