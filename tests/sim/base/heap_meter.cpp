// Replaces the global operator new and delete with ones that count the bytes each block
// holds (as malloc_usable_size reports them, so that a block's own rounding counts too).
// Under the address sanitizer nothing is replaced and nothing counted.

#include "tests/sim/base/heap_meter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define HEAP_METER_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_METER_OFF 1
#endif
#endif

namespace {
std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};
}  // namespace

namespace testing_support {

bool heapMeterCounts()
{
#ifdef HEAP_METER_OFF
    return false;
#else
    return true;
#endif
}

std::size_t heapLiveBytes()
{
    return live.load();
}

std::size_t heapPeakBytes()
{
    return peak.load();
}

void resetHeapPeak()
{
    peak.store(live.load());
}

}  // namespace testing_support

#ifndef HEAP_METER_OFF

namespace {

void* counted(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p)
        throw std::bad_alloc();
    const std::size_t now = live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    std::size_t high = peak.load();
    while (now > high && !peak.compare_exchange_weak(high, now)) {
    }
    return p;
}

void uncounted(void* p) noexcept
{
    if (!p)
        return;
    live.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size)
{
    return counted(size);
}
void* operator new[](std::size_t size)
{
    return counted(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return counted(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return counted(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept
{
    uncounted(p);
}
void operator delete[](void* p) noexcept
{
    uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    uncounted(p);
}

#endif
