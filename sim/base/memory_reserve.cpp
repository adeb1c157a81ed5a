#include "sim/base/memory_reserve.h"

#include <cstdlib>
#include <new>

namespace sim {

bool detail::memoryRanOut = false;

namespace {

void* reserve = nullptr;

// Called by operator new when an allocation fails: the first time, the reserve is freed
// and the allocation tried again (operator new calls again after the handler returns);
// after that, the allocation fails.
void giveBackReserve()
{
    detail::memoryRanOut = true;
    if (reserve == nullptr)
        throw std::bad_alloc();
    std::free(reserve);
    reserve = nullptr;
}

}  // namespace

void holdMemoryReserve()
{
    if (reserve == nullptr && !detail::memoryRanOut)
        reserve = std::malloc(kMemoryReserve);
    std::set_new_handler(giveBackReserve);
}

}  // namespace sim
