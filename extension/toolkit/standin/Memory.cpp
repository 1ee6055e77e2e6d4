#include <cstddef>
#include <memory>
#include <vector>

#include "toolkit/standin/Bridge.h"

namespace tk {

namespace standin {

namespace {

// Keepers are many and short-lived (one for each object handed across the boundary), so they are made a
// block at a time, side by side, and a released one waits here to be used again instead of going back
// to the heap. Everything runs on one thread. The blocks are never freed: references held by objects
// that outlive the library's statics still count on them while the process ends.
constexpr std::size_t kKeepersPerBlock = 1024;
Keeper* gFreeKeepers = nullptr;

void addKeeperBlock() {
  static auto* blocks = new std::vector<std::unique_ptr<Keeper[]>>();
  blocks->push_back(std::make_unique<Keeper[]>(kKeepersPerBlock));
  Keeper* block = blocks->back().get();
  for (std::size_t i = kKeepersPerBlock; i-- > 0;) {
    block[i].nextFree = gFreeKeepers;
    gFreeKeepers = &block[i];
  }
}

}  // namespace

Ref makeRef(std::shared_ptr<const void> owner, const void* object) {
  if (!gFreeKeepers) addKeeperBlock();
  Keeper* keeper = gFreeKeepers;
  gFreeKeepers = keeper->nextFree;
  keeper->nextFree = nullptr;
  keeper->owner = std::move(owner);
  keeper->count = 1;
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
