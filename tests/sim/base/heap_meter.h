// The live bytes the program holds on the heap through operator new, and their highest
// mark since the last reset: for the tests that hold a reader's memory to a multiple of
// its input. Counts only in an executable that links heap_meter.cpp, which replaces the
// global operator new and delete.
#pragma once

#include <cstddef>

namespace testing_support {

// Whether this build counts (false under the address sanitizer, which owns operator new).
bool heapMeterCounts();
// The bytes allocated through operator new and not yet freed.
std::size_t heapLiveBytes();
// The highest heapLiveBytes() since the last call of resetHeapPeak().
std::size_t heapPeakBytes();
void resetHeapPeak();

}  // namespace testing_support
