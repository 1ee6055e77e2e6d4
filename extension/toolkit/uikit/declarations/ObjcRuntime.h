#pragma once

// What the extension calls of the Objective-C runtime (libobjc), as the phone's arm64 ABI has it.
// `id`, `Class` and `SEL` are the compiler's own; everything else is declared here.
// Built with the phone's SDK (TAPDECK_PHONE_SDK), phone.sh includes its headers ahead of each file instead.
#ifndef TAPDECK_WITH_SDK

#include <stddef.h>
#include <stdint.h>

// On arm64 BOOL is the C++ bool (one byte, 0 or 1), not the signed char of 32-bit ARM.
typedef bool BOOL;
#define YES true
#define NO false
#define nil nullptr

typedef long NSInteger;
typedef unsigned long NSUInteger;

// A method's implementation. It is declared without parameters on purpose: on arm64 a variadic call
// passes its arguments differently from a fixed one, so every call goes through a cast to the method's
// exact type (see callAs in the implementation), never through this type itself.
typedef void (*IMP)(void);

typedef struct objc_ivar* Ivar;
typedef struct objc_method* Method;

extern "C" {

Class objc_getClass(const char* name);
Class object_getClass(id object);
const char* class_getName(Class cls);
Ivar class_getInstanceVariable(Class cls, const char* name);
ptrdiff_t ivar_getOffset(Ivar ivar);
Method class_getInstanceMethod(Class cls, SEL selector);
SEL sel_registerName(const char* name);

// The message send. Declared without parameters for the reason given at IMP: callers cast it to the
// exact function type of the method they send.
void objc_msgSend(void);

}  // extern "C"

#endif  // TAPDECK_WITH_SDK
