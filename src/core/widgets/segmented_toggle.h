#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class AppTheme;
class QPushButton;

// Choices of equal width in a shaded track; the current one stands raised with a bold label in the
// primary colour. A press reports its index (the current one's too); the owner sets the current
// index, so a state holder stays the one source of the choice. Labels are cut with an ellipsis.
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

signals:
    void indexPressed(int index);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTheme(const AppTheme& theme);
    void elideLabels();
    void shareWidth();

    QStringList _labels;
    QList<QPushButton*> _buttons;
    int _current = -1;
    bool _dark = false;
};
