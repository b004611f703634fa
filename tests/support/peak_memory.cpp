#include "support/peak_memory.h"

#include <QFile>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RETAIL_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RETAIL_ADDRESS_SANITIZER 1
#endif

#ifdef RETAIL_ADDRESS_SANITIZER
#include <atomic>
#include <cstddef>

// The sanitizer's allocator interface, declared here since not every compiler ships its header.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*allocated)(const volatile void*, size_t),
                                              void (*freed)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* block);
}

// Under the address sanitizer the resident size also holds the freed blocks it keeps back to catch a
// late use, so a body read piece by piece looks as if it were held whole. There the count is of the
// blocks the program itself holds, kept by the allocator's hooks from the start of the process.
namespace {
std::atomic<qint64> g_live{0};
std::atomic<qint64> g_peak{0};

void allocated(const volatile void*, size_t size) {
    const qint64 live = g_live.fetch_add(qint64(size), std::memory_order_relaxed) + qint64(size);
    qint64 peak = g_peak.load(std::memory_order_relaxed);
    while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

void freed(const volatile void* block) {
    if (!block)
        return;
    g_live.fetch_sub(qint64(__sanitizer_get_allocated_size(block)), std::memory_order_relaxed);
}

const bool g_hooked = __sanitizer_install_malloc_and_free_hooks(allocated, freed) != 0;
} // namespace

bool PeakMemory::reset() {
    g_peak.store(g_live.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return g_hooked;
}

qint64 PeakMemory::peakBytes() {
    return g_hooked ? g_peak.load(std::memory_order_relaxed) : -1;
}

qint64 PeakMemory::currentBytes() {
    return g_hooked ? g_live.load(std::memory_order_relaxed) : -1;
}
#else
namespace {
qint64 statusBytes(const QByteArray& key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}
} // namespace

bool PeakMemory::reset() {
    // "5" resets the peak resident size to the current one.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

qint64 PeakMemory::peakBytes() {
    return statusBytes("VmHWM");
}

qint64 PeakMemory::currentBytes() {
    return statusBytes("VmRSS");
}
#endif
