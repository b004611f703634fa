#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QVBoxLayout;
class QHBoxLayout;
class QScrollArea;

// The frame of every form dialog: a heading, the content and the action buttons under it. The content
// takes the width the window leaves, at most `maxWidth`; the window edges and inner paddings are
// narrower on a phone-sized window. The dialog is as tall as its content while the window has room,
// and follows it as it grows or shrinks (a refused check's sentence, a section shown); content taller
// than that scrolls, and the focused field stays in view. Shown, it follows its window's size (a
// maximised window widens it up to `maxWidth`) and stays centred over it.
class ResponsiveDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog takes ownership of the title, the content and the actions.
    ResponsiveDialog(QWidget* title, QWidget* content, const QList<QWidget*>& actions, qreal maxWidth,
                     QWidget* parent = nullptr);
    // A plain-text heading in the theme's title style.
    ResponsiveDialog(const QString& title, QWidget* content, const QList<QWidget*>& actions, qreal maxWidth,
                     QWidget* parent = nullptr);

    struct Spacing {
        int edgeHorizontal;
        int edgeVertical;
        int heading;
        int body;
        int buttonsBottom;
    };
    static Spacing spacingFor(bool phone);

    // Sizes the dialog for the window it is shown over; called when shown.
    void fitToWindow();
    // The widest the content may be, for a dialog that learns what its content needs once built.
    void setMaxWidth(qreal maxWidth);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The height the content asks for, about the same centre (once the dialog is placed).
    void takeContentHeight();
    void centreOverHost();

    qreal _maxWidth;
    QWidget* _content;
    QScrollArea* _scroll;
    QVBoxLayout* _bodyLayout;
    QVBoxLayout* _layout;
    QHBoxLayout* _actions;
    QWidget* _title;
    // The window it is shown over, whose resizes it follows.
    QPointer<QWidget> _host;
    bool _refitting = false;
    // Inside the show event, before the dialog is placed over its window.
    bool _opening = false;
};
