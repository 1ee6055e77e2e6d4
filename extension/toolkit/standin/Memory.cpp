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

void retainOwner(void* owner) { ++static_cast<standin::Keeper*>(owner)->count; }

void releaseOwner(void* owner) {
  auto* keeper = static_cast<standin::Keeper*>(owner);
  if (--keeper->count == 0) delete keeper;
}

namespace standin {

Ref makeRef(std::shared_ptr<const void> owner, const void* object) {
  return Ref(const_cast<void*>(object), new Keeper{std::move(owner), 1});
}

}  // namespace standin

}  // namespace tk
