#include <cstddef>
#include <memory>
#include <vector>

#include "toolkit/standin/Bridge.h"

namespace tk {

namespace standin {

// The blocks are never freed: references held by objects that outlive the library's statics still
// count on them while the process ends.
void addKeeperBlock() {
  constexpr std::size_t kKeepersPerBlock = 1024;
  static auto* blocks = new std::vector<std::unique_ptr<Keeper[]>>();
  blocks->push_back(std::make_unique<Keeper[]>(kKeepersPerBlock));
  Keeper* block = blocks->back().get();
  for (std::size_t i = kKeepersPerBlock; i-- > 0;) {
    block[i].nextFree = freeKeepers;
    freeKeepers = &block[i];
  }
}

}  // namespace standin

void retainOwner(void* owner) { ++static_cast<standin::Keeper*>(owner)->count; }

void releaseOwner(void* owner) {
  auto* keeper = static_cast<standin::Keeper*>(owner);
  if (--keeper->count > 0) return;
  // Letting go of the object may release other references; this keeper is free only afterwards.
  keeper->owner.reset();
  keeper->nextFree = standin::freeKeepers;
  standin::freeKeepers = keeper;
}

}  // namespace tk
