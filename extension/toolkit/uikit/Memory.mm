#include "toolkit/Memory.h"

#include "toolkit/Ref.h"
#include "toolkit/uikit/declarations/CoreFoundation.h"
#include "toolkit/uikit/declarations/System.h"

namespace tk {

void* allocate(size_t bytes) {
  void* memory = ::malloc(bytes == 0 ? 1 : bytes);
  if (!memory) __builtin_trap();
  return memory;
}

void deallocate(void* memory) { ::free(memory); }

// A reference's owner is its object itself, an Objective-C or CoreFoundation object; CFRetain and
// CFRelease count both kinds.
void retainOwner(void* owner) { CFRetain(owner); }

void releaseOwner(void* owner) { CFRelease(owner); }

}  // namespace tk
