#pragma once

#include <QStringList>

class QWidget;

// The shown plain-text labels under `scope` whose text is wider than the label (a word-wrapped one: a
// word wider than it, or lines taller than it), as their texts.
QStringList cutLabels(const QWidget& scope);

// The shown line edits under `scope` whose placeholder is wider than the room left for text, as their
// placeholders.
QStringList cutPlaceholders(const QWidget& scope);
