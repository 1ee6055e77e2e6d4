#pragma once

#include <cstdint>

// Counts the process's heap allocations: this file replaces malloc and its relatives with glibc's own
// allocator plus a count, and operator new with malloc plus a count of its own, so it is linked into the
// benchmark programs only. Single-threaded use: the counts are not synchronised.
namespace heap {

// Allocations made so far by anyone (malloc, calloc, realloc, memalign and the others, operator new
// included, in this program and every library it loads); frees are not counted, nor a realloc that
// resizes its block in place.
std::uint64_t allocations();
// Of those, the ones made by operator new (C++ objects and containers).
std::uint64_t objectAllocations();

// Bytes held in allocations still alive (their usable sizes) and the most held since resetPeak().
// Tracked only while enabled, since it costs a size lookup at every allocation and free; allocations
// made before enabling and freed afterwards are not subtracted.
void trackHeldBytes(bool enabled);
std::int64_t heldBytes();
std::int64_t peakHeldBytes();
void resetPeak();

}  // namespace heap
