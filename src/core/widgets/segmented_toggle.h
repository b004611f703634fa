#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class AppTheme;
class QPushButton;

// Choices in a shaded track, each as wide as its label asks; the current one stands raised with a bold
// label in the primary colour. A press reports its index (the current one's too); the owner sets the
// current index, so a state holder stays the one source of the choice. Labels are cut with an
// ellipsis; a wrapping toggle first takes as few rows as hold every label whole, in order (its height
// then follows its width), and cuts a label only when it is wider than a row by itself.
class SegmentedToggle : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedToggle(const QStringList& labels, QWidget* parent = nullptr);

    int count() const { return int(_buttons.size()); }
    QPushButton* button(int index) const { return _buttons.value(index); }
    QString label(int index) const { return _labels.value(index); }
    void setLabel(int index, const QString& label);
    int currentIndex() const { return _current; }
    // Any index outside the choices shows none as current.
    void setCurrentIndex(int index);
    // A toggle of many choices that may stand where the width runs short (one row unless set).
    void setWrapping(bool wrapping);
    // The rows the choices stand in at the present width.
    int rowCount() const { return _rows; }

    bool hasHeightForWidth() const override { return _wrapping; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void indexPressed(int index);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTheme(const AppTheme& theme);
    void elideLabels();
    // The width a choice needs for its label whole.
    int labelWidth(int index) const;
    // How many choices stand in each row at `width`, top row first.
    QList<int> rowsFor(int width) const;
    // Places the choices for the present width.
    void place();

    QStringList _labels;
    QList<QPushButton*> _buttons;
    int _current = -1;
    int _rows = 1;
    bool _wrapping = false;
    bool _dark = false;
};
