#pragma once

// What the extension calls of the C library (libSystem): memory and the random source. (The compiler
// itself may call memcpy, memmove, memset and strlen, and the stack protector; the stub lists those.)
#ifdef TAPDECK_WITH_SDK
// Built with the phone's SDK (TAPDECK_PHONE_SDK): its own headers instead.
#import <stdlib.h>
#import <string.h>
#else

#include <stddef.h>
#include <stdint.h>

extern "C" {

void* malloc(size_t size);
void free(void* pointer);
uint32_t arc4random(void);

}  // extern "C"

#endif  // TAPDECK_WITH_SDK
