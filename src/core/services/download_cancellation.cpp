/*
 * A one-way latch: the flag is set before the signal, and repeat calls emit nothing.
 */
#include "core/services/download_cancellation.h"

void DownloadCancellation::cancel() {
    if (_cancelled)
        return;
    _cancelled = true;
    emit cancelled();
}
