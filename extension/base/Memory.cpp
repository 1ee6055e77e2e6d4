#include "base/Memory.h"

namespace tk {

// The C library's allocator, named through the compiler's built-ins since the extension's code reads no
// library header; the calls are the plain malloc and free of whichever platform the code runs on.
void* allocate(size_t bytes) {
  void* memory = __builtin_malloc(bytes == 0 ? 1 : bytes);
  if (!memory) __builtin_trap();
  return memory;
}

void deallocate(void* memory) { __builtin_free(memory); }

}  // namespace tk
