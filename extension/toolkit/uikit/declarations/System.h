#pragma once

// What the extension calls of the C library (libSystem): memory, bytes and the random source.
#ifdef TAPDECK_WITH_SDK
// Built with the phone's SDK (TAPDECK_PHONE_SDK): its own headers instead.
#import <stdlib.h>
#import <string.h>
#else

#include <stddef.h>
#include <stdint.h>

extern "C" {

void* malloc(size_t size);
void* realloc(void* pointer, size_t size);
void free(void* pointer);
void* memcpy(void* destination, const void* source, size_t count);
void* memmove(void* destination, const void* source, size_t count);
void* memset(void* destination, int value, size_t count);
int memcmp(const void* left, const void* right, size_t count);
size_t strlen(const char* text);
uint32_t arc4random(void);

}  // extern "C"

#endif  // TAPDECK_WITH_SDK
