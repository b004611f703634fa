#pragma once

#include <QAbstractButton>
#include <QColor>

// One entry of the settings list: the icon in a tinted rounded tile, the title over a muted subtitle
// (each on one line, cut with an ellipsis; the tooltip gives the subtitle, over the whole title when that
// is cut), an optional amber badge and a chevron. The selected
// entry of the wide layout is tinted, with its title and chevron in the primary colour. Enter opens it
// as Space and a click do.
class SettingsNavEntry : public QAbstractButton {
    Q_OBJECT
public:
    SettingsNavEntry(const QString& iconLigature, const QColor& accent, const QString& title,
                     QWidget* parent = nullptr);

    QString title() const { return text(); }
    void setSubtitle(const QString& subtitle);
    QString subtitle() const { return _subtitle; }
    // Empty hides it.
    void setBadge(const QString& badge);
    QString badge() const { return _badge; }
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    // A red entry (sign-out).
    void setDanger(bool danger);
    // Shows a letter in the tile instead of the icon (the profile card's avatar).
    void setTileLetter(const QString& letter);

    // As wide as its title (in the selected entry's bolder type), subtitle and badge need.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the title and the subtitle read whole at the entry's width.
    bool showsWholeText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont titleFont(bool selected) const;
    QFont subtitleFont() const;
    // The width the title and the subtitle have, left of the badge and the chevron.
    int textRoom() const;
    bool showsWholeTitle() const;
    // The room the chevron and the badge take at the right.
    int trailingWidth() const;

    QString _icon;
    QString _letter;
    QColor _accent;
    QString _subtitle;
    QString _badge;
    bool _selected = false;
    bool _danger = false;
    bool _hovered = false;
};
