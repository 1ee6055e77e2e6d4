#pragma once

// The few CoreFoundation types and calls the address book's C interface needs. The address book hands
// out CoreFoundation objects; under ARC they cross into Objective-C with __bridge (borrowed) or
// __bridge_transfer (a +1 result from a Copy or Create call, which ARC then releases).
// Built with the phone's SDK (TAPDECK_PHONE_SDK), phone.sh includes its headers ahead of each file instead.
#ifndef TAPDECK_WITH_SDK

#include <stdint.h>

typedef long CFIndex;
typedef const void* CFTypeRef;
typedef const struct __CFString* CFStringRef;
typedef const struct __CFDictionary* CFDictionaryRef;
typedef const struct __CFData* CFDataRef;
typedef struct __CFError* CFErrorRef;

extern "C" {

CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);

}  // extern "C"

#endif  // TAPDECK_WITH_SDK
