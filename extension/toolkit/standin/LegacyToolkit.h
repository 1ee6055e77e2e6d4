#pragma once

// Where the extension meets the platform: the view toolkit, property lists, the address book, the
// runtime with its hooking service, and the few helpers the extension's code shares.
#include <string>

#include "addressbook/ABAddressBook.h"
#include "foundation/DevicePaths.h"
#include "foundation/Geometry.h"
#include "foundation/Log.h"
#include "foundation/Numbers.h"
#include "foundation/PropertyList.h"
#include "foundation/Random.h"
#include "foundation/TextNumbers.h"
#include "foundation/Timer.h"
#include "foundation/URL.h"
#include "foundation/Value.h"
#include "runtime/Hooking.h"
#include "runtime/Runtime.h"
#include "ui/Image.h"
#include "ui/Toolkit.h"

namespace tapdeck {

// The selector for a name.
inline rt::SEL sel(const char* name) { return rt::sel_registerName(name); }

// Hands a URL text to the platform's URL parser and opens what it gives; nothing opens for text the
// parser rejects, and the result of the opening is not looked at.
void openURLText(const std::string& text);

}  // namespace tapdeck
