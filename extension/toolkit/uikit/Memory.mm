#include "base/Ref.h"
#include "toolkit/uikit/declarations/CoreFoundation.h"

namespace tk {

// A reference's owner is its object itself, an Objective-C or CoreFoundation object; CFRetain and
// CFRelease count both kinds.
void retainOwner(void* owner) { CFRetain(owner); }

void releaseOwner(void* owner) { CFRelease(owner); }

}  // namespace tk
