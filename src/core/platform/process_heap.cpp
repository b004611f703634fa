/*
 * Asks glibc or the Windows runtime to return unused heap; elsewhere it does nothing.
 */
#include "core/platform/process_heap.h"

#if defined(__linux__) || defined(_WIN32)
#include <malloc.h>
#endif

void ProcessHeap::releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#elif defined(_WIN32)
    _heapmin();
#endif
}
