/*
 * Puts counting wrappers in place of the C allocation functions and the plain operator new, with
 * glibc's allocator doing the work. Successful allocations pass through counted, which raises the
 * count and, while tracking is on, adds the block's size; free and realloc take the size off again
 * through forget. operator new calls malloc, so an object's block shows in both counts.
 */
#include "support/HeapCounter.h"

#include <malloc.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

// glibc's allocator under its own names; replacing malloc and forwarding to these is the documented way
// to wrap it.
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* pointer);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace heap {

namespace {

// These start from constants, with no constructor to run, because malloc is called before the
// program's dynamic initialisation.
std::uint64_t allocationCount = 0;
std::uint64_t objectAllocationCount = 0;
bool tracking = false;
std::int64_t held = 0;
std::int64_t peak = 0;

// The usable size can exceed the size asked for. forget measures the same way, so a block that is
// added and later freed while tracking is on cancels out exactly.
void hold(void* pointer) {
  if (!tracking) return;
  held += static_cast<std::int64_t>(malloc_usable_size(pointer));
  if (held > peak) peak = held;
}

void* counted(void* pointer) {
  if (pointer == nullptr) return nullptr;
  ++allocationCount;
  hold(pointer);
  return pointer;
}

void forget(void* pointer) {
  if (tracking && pointer != nullptr) held -= static_cast<std::int64_t>(malloc_usable_size(pointer));
}

}  // namespace

std::uint64_t allocations() { return allocationCount; }
std::uint64_t objectAllocations() { return objectAllocationCount; }
void trackHeldBytes(bool enabled) { tracking = enabled; }
std::int64_t heldBytes() { return held; }
std::int64_t peakHeldBytes() { return peak; }
void resetPeak() { peak = held; }

}  // namespace heap

extern "C" {

void* malloc(std::size_t size) noexcept { return heap::counted(__libc_malloc(size)); }

void free(void* pointer) noexcept {
  heap::forget(pointer);
  __libc_free(pointer);
}

void* calloc(std::size_t count, std::size_t size) noexcept { return heap::counted(__libc_calloc(count, size)); }

void* realloc(void* pointer, std::size_t size) noexcept {
  if (pointer == nullptr) return malloc(size);
  if (size == 0) {
    free(pointer);
    return nullptr;
  }
  // The old size has to come off before the call, since a block that moves is freed by it and can
  // no longer be measured. When the block stays, hold below puts its present size back: growing in
  // place from 24 to 40 usable bytes takes off 24 and adds 40, a net 16.
  heap::forget(pointer);
  void* resized = __libc_realloc(pointer, size);
  if (resized == nullptr || resized == pointer) {
    // Failed (the old block is still there) or resized in place: no new allocation.
    heap::hold(pointer);
    return resized;
  }
  return heap::counted(resized);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept { return heap::counted(__libc_memalign(alignment, size)); }

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return memalign(alignment, size); }

int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
  // The alignment must be a multiple of the pointer size and a power of two: with 8-byte pointers
  // 24 passes the first test, but 24 & 23 is 16, so it is refused. On failure *result is left
  // untouched.
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* pointer = memalign(alignment, size);
  if (pointer == nullptr) return ENOMEM;
  *result = pointer;
  return 0;
}

void* valloc(std::size_t size) noexcept { return heap::counted(__libc_valloc(size)); }

void* pvalloc(std::size_t size) noexcept { return heap::counted(__libc_pvalloc(size)); }

}  // extern "C"

// The plain forms of operator new; the aligned ones and every operator delete keep the library's own,
// which allocate and free through the functions above.
namespace {

void* newObject(std::size_t size) noexcept {
  ++heap::objectAllocationCount;
  // operator new must return a non-null pointer even for size 0, where malloc may return null, so
  // one byte is asked for instead.
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
  void* pointer = newObject(size);
  if (pointer == nullptr) throw std::bad_alloc();
  return pointer;
}

void* operator new[](std::size_t size) {
  void* pointer = newObject(size);
  if (pointer == nullptr) throw std::bad_alloc();
  return pointer;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return newObject(size); }

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return newObject(size); }
