#pragma once

// What the extension calls of the C library (libSystem): memory and the random source. (The compiler
// itself may call memcpy, memmove, memset and strlen, and the stack protector; the stub lists those.)
// With the phone's SDK these stay: they match the C library's own declarations.

#include <stddef.h>
#include <stdint.h>

extern "C" {

void* malloc(size_t size);
void free(void* pointer);
uint32_t arc4random(void);

}  // extern "C"
