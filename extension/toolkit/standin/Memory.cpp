#include <cstdlib>
#include <new>

#include "toolkit/Memory.h"
#include "toolkit/standin/Bridge.h"

namespace tk {

void* allocate(size_t bytes) {
  void* memory = std::malloc(bytes == 0 ? 1 : bytes);
  if (!memory) std::abort();
  return memory;
}

void deallocate(void* memory) { std::free(memory); }

namespace standin {

namespace {

// Keepers are many and short-lived (one for each object handed across the boundary), so a released one
// waits here to be used again instead of going back to the heap. Everything runs on one thread.
Keeper* gFreeKeepers = nullptr;

}  // namespace

Ref makeRef(std::shared_ptr<const void> owner, const void* object) {
  Keeper* keeper = gFreeKeepers;
  if (keeper) {
    gFreeKeepers = keeper->nextFree;
    keeper->nextFree = nullptr;
    keeper->owner = std::move(owner);
    keeper->count = 1;
  } else {
    keeper = new Keeper{std::move(owner), 1, nullptr};
  }
  return Ref(const_cast<void*>(object), keeper);
}

}  // namespace standin

void retainOwner(void* owner) { ++static_cast<standin::Keeper*>(owner)->count; }

void releaseOwner(void* owner) {
  auto* keeper = static_cast<standin::Keeper*>(owner);
  if (--keeper->count > 0) return;
  // Letting go of the object may release other references; this keeper is free only afterwards.
  keeper->owner.reset();
  keeper->nextFree = standin::gFreeKeepers;
  standin::gFreeKeepers = keeper;
}

}  // namespace tk
