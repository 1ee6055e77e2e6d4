#pragma once

// Where the extension meets the platform: the view toolkit, property lists, the address book, the
// runtime with its hooking service, and the extension's own classes. Each toolkit (standin/, uikit/)
// implements the calls of its platform; what these headers say once for every toolkit is written in
// toolkit/*.cpp, over those calls.
//
// Empty references. Every reference of these headers (a tk::Ref) may be empty, and every toolkit holds
// one rule for it: an operation addressed to an empty reference does nothing, and every value read from
// one is zero, false or nothing (a tag, an offset, a frame, a count, a text alike). Handed over as an
// argument, an empty reference is the platform's nil. The shared code relies on this instead of
// testing first. The one exception is TapdeckView::fields (toolkit/TapdeckClasses.h).
#include "toolkit/AddressBook.h"
#include "toolkit/DevicePaths.h"
#include "toolkit/Foundation.h"
#include "toolkit/Geometry.h"
#include "toolkit/Runtime.h"
#include "toolkit/TapdeckClasses.h"
#include "toolkit/UIKit.h"
