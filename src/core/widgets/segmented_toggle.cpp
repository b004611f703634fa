/*
 * Shows a set of choices as checkable buttons, in one row or wrapped over several. A click does
 * not change the selection: it emits indexPressed(), and the owner answers with setCurrentIndex().
 * The buttons are positioned by hand in place(), from the same rowsFor() that heightForWidth()
 * uses, so for a given width the reported height matches the rows laid out. Labels are measured in
 * bold, the weight of the checked one, so a change of selection moves no button.
 */
#include "core/widgets/segmented_toggle.h"

#include "core/theme/app_theme.h"
#include "core/widgets/button_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPushButton>

namespace {
// The track's inset around the choices, the gap between them and a choice's height.
constexpr int kInset = 3;
constexpr int kGap = 3;
constexpr int kChoiceHeight = 34;
// A label's border and padding, in every state.
constexpr int kLabelPadding = 16;
} // namespace

SegmentedToggle::SegmentedToggle(const QStringList& labels, QWidget* parent)
    : QWidget(parent), _labels(labels) {
    setObjectName(QStringLiteral("segmented_toggle"));
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // gives it.
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new QPushButton(ButtonText::literal(labels[i]), this);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(labels[i].toHtmlEscaped());
        connect(button, &QPushButton::clicked, this, [this, i] {
            // The owner decides what is current: undo the button's own toggle.
            setCurrentIndex(_current);
            emit indexPressed(i);
        });
        _buttons.append(button);
    }
    applyTheme(AppTheme::of(parent));
}

void SegmentedToggle::setLabel(int index, const QString& label) {
    if (index < 0 || index >= _labels.size())
        return;
    _labels[index] = label;
    _buttons[index]->setToolTip(label.toHtmlEscaped());
    // A new label changes the shares of its row and perhaps the number of rows, so the whole
    // toggle is placed again and not just this label cut anew.
    place();
}

void SegmentedToggle::setWrapping(bool wrapping) {
    _wrapping = wrapping;
    QSizePolicy policy = sizePolicy();
    // Tells a parent layout to ask heightForWidth(), so the toggle can get taller as it gets
    // narrower.
    policy.setHeightForWidth(wrapping);
    setSizePolicy(policy);
    place();
}

int SegmentedToggle::labelWidth(int index) const {
    QFont bold = _buttons[index]->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(_labels[index]) + kLabelPadding;
}

// The fewest rows that hold every label whole, the choices spread evenly over them in order; one
// choice a row when even that cannot. A toggle that does not wrap keeps one row.
QList<int> SegmentedToggle::rowsFor(int width) const {
    const int count = int(_buttons.size());
    if (!_wrapping)
        return {count};
    const int room = width - 2 * kInset;
    for (int rows = 1; rows <= count; ++rows) {
        QList<int> sizes;
        // The first rows take the remainder: 5 choices over 3 rows give 2, 2 and 1.
        for (int row = 0; row < rows; ++row)
            sizes.append(count / rows + (row < count % rows ? 1 : 0));
        bool fits = true;
        int first = 0;
        for (const int size : sizes) {
            int need = (size - 1) * kGap;
            for (int i = first; i < first + size; ++i)
                need += labelWidth(i);
            fits = fits && need <= room;
            first += size;
        }
        if (fits)
            return sizes;
    }
    // Reached when some label is wider than the room even alone, or when there are no choices,
    // which gives an empty list. elideLabels() then cuts what does not fit.
    return QList<int>(count, 1);
}

int SegmentedToggle::heightForWidth(int width) const {
    // A wrapping toggle without choices has no rows, and the minimum of 1 keeps the height from
    // coming out short.
    const int rows = int(qMax<qsizetype>(1, rowsFor(width).size()));
    // One row is 6 + 34 = 40 pixels high, two rows are 6 + 68 + 3 = 77.
    return 2 * kInset + rows * kChoiceHeight + (rows - 1) * kGap;
}

QSize SegmentedToggle::sizeHint() const {
    int width = 2 * kInset + qMax(0, count() - 1) * kGap;
    for (int i = 0; i < count(); ++i)
        width += labelWidth(i);
    // This width holds all labels in one row exactly, so the preferred height is that of a single
    // row.
    return {width, heightForWidth(width)};
}

QSize SegmentedToggle::minimumSizeHint() const {
    // A minimum width of 0 lets the parent squeeze the toggle below its labels, which then wrap or
    // are cut. The height is the one needed at the present width.
    return {0, heightForWidth(width())};
}

// Each choice's share of its row follows its label's width, so a long label is not cut while a short
// one beside it has room to spare.
void SegmentedToggle::place() {
    const QList<int> rows = rowsFor(width());
    const int room = width() - 2 * kInset;
    int first = 0;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const int size = rows.at(row);
        int need = 0;
        for (int i = first; i < first + size; ++i)
            need += labelWidth(i);
        const int spread = qMax(0, room - (size - 1) * kGap);
        int x = kInset;
        int given = 0;
        for (int i = first; i < first + size; ++i) {
            const bool last = i == first + size - 1;
            // Integer division rounds down, so the last choice takes what is left and the row ends
            // flush with the inset. At width 206 with label widths 60 and 40, room is 200 and
            // spread 197: the first gets 197 * 60 / 100 = 118, the last 79.
            const int share = last ? spread - given : (need > 0 ? spread * labelWidth(i) / need : 0);
            given += share;
            _buttons[i]->setGeometry(x, kInset + int(row) * (kChoiceHeight + kGap), share, kChoiceHeight);
            x += share + kGap;
        }
        first += size;
    }
    // Has to follow the loop, since the cut depends on the widths the buttons have just been
    // given.
    elideLabels();
    // The height depends on the number of rows alone, so the parent layout is asked to measure
    // again only when that changes and not on each resize.
    if (int(rows.size()) != _rows) {
        _rows = int(rows.size());
        updateGeometry();
    }
}

void SegmentedToggle::setCurrentIndex(int index) {
    // An index outside the choices, such as -1, leaves all of them unchecked. setChecked() does
    // not raise clicked, so this cannot loop back through the click handler.
    _current = index;
    for (int i = 0; i < _buttons.size(); ++i)
        _buttons[i]->setChecked(i == index);
}

void SegmentedToggle::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (AppTheme::followsChange(event, _dark))
        applyTheme(AppTheme::current());
}

void SegmentedToggle::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void SegmentedToggle::elideLabels() {
    for (int i = 0; i < _buttons.size(); ++i) {
        QPushButton* button = _buttons[i];
        QFont bold = button->font();
        bold.setBold(true);
        // Cut at the bold width even for an unchecked choice, so the visible text stays the same
        // when the choice becomes current.
        button->setText(ButtonText::literal(QFontMetrics(bold).elidedText(
            _labels[i], Qt::ElideRight, qMax(0, button->width() - kLabelPadding))));
    }
}

void SegmentedToggle::applyTheme(const AppTheme& theme) {
    // Stored before setStyleSheet(), which sends a style change back into changeEvent(), where
    // _dark is read.
    _dark = theme.isDark();
    using Role = AppTheme::ColorRole;
    // The border and padding add up to 8 pixels in every state, so a label never moves.
    setStyleSheet(QStringLiteral("#segmented_toggle { background: %1; border-radius: 10px; }"
                                 "QPushButton { background: transparent; border: 2px solid transparent;"
                                 " border-radius: 8px; color: %2; font-weight: 500; padding: 0 6px; }"
                                 "QPushButton:checked { background: %3; color: %4; font-weight: 700;"
                                 " border: 1px solid %5; padding: 0 7px; }"
                                 "QPushButton:focus { padding: 0 6px; }")
                      .arg(AppTheme::css(theme.color(Role::surfaceContainerHigh)),
                           AppTheme::css(theme.color(Role::onSurface), 0.7),
                           AppTheme::css(theme.color(Role::surface)),
                           AppTheme::css(theme.color(Role::primaryText)),
                           AppTheme::css(theme.color(Role::outlineVariant))) +
                  theme.focusRingRule(QStringLiteral("QPushButton")));
}
