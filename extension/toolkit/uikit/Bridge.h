#pragma once

// How the phone's toolkit hands Objective-C and CoreFoundation objects to the shared C++ code and back.
// A tk::Ref holds one count of its object, which is its own owner (the object counts itself), kept
// with CFRetain/CFRelease: those count an Objective-C object and a CoreFoundation one alike.
// Only Objective-C++ files of this folder include it.
#include "base/Ref.h"
#include "base/Text.h"
#include "toolkit/Geometry.h"
#include "toolkit/uikit/declarations/CoreFoundation.h"
#include "toolkit/uikit/declarations/UIKit.h"

namespace tk::uikit {

// A reference that takes over the +1 count of a Create or Copy result (nothing for null).
inline Ref adopt(CFTypeRef object) {
  void* pointer = const_cast<void*>(object);
  return Ref(pointer, pointer);
}

// A reference that counts an object ARC holds. __bridge_retained hands one count from ARC to the Ref,
// which gives it back in releaseOwner.
inline Ref counted(id object) {
  if (!object) return {};
  void* pointer = (__bridge_retained void*)object;
  return Ref(pointer, pointer);
}

// The object a reference points at, as ARC sees it: a plain __bridge, so the Ref keeps its count and
// ARC retains the result as usual for as long as it holds it.
template <class T = NSObject>
T* object(const Ref& ref) {
  return (__bridge T*)ref.object();
}

// Foundation's value classes (NSString, NSNumber, NSArray, NSDictionary, NSURL ...) are looked up by
// name rather than linked to: which of Foundation and CoreFoundation exports them is the system's
// business, and the name finds them in either. A message to a Class is checked against every class
// method of that selector the declarations know.
inline ::Class foundationClass(const char* name) { return ::objc_getClass(name); }

// Text as a string; nil for text that is not valid UTF-8.
inline NSString* string(TextView text) {
  return [[foundationClass("NSString") alloc] initWithBytes:text.data()
                                                    length:text.size()
                                                  encoding:NSUTF8StringEncoding];
}

// Geometry crosses unchanged: both sides measure in doubles on arm64 (CGFloat is double there).
static_assert(sizeof(CGFloat) == sizeof(double), "the phone's toolkit is built for 64-bit only");
inline CGRect cgRect(const Rect& rect) {
  return CGRect{{rect.origin.x, rect.origin.y}, {rect.size.width, rect.size.height}};
}
inline Rect rect(const CGRect& rect) {
  return Rect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}
inline CGPoint cgPoint(const Point& point) { return CGPoint{point.x, point.y}; }
inline Point point(const CGPoint& point) { return Point{point.x, point.y}; }

}  // namespace tk::uikit
