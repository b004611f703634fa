#pragma once

#include <QtGlobal>

// A period's documents whose header has come in from the cloud without any of its lines yet: every
// GST view leaves them out until a pull brings the lines, so none shows tax without its value.
struct GstLinesAwaited {
    qint64 sales = 0;
    qint64 creditNotes = 0;

    bool any() const { return sales > 0 || creditNotes > 0; }
};
