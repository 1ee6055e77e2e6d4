#pragma once

// Where the extension meets the platform: the view toolkit, property lists, the address book, the
// runtime with its hooking service, the extension's own classes, and the freestanding helpers the
// extension's code shares. Each toolkit (standin/, uikit/) implements these headers.
#include "toolkit/AddressBook.h"
#include "toolkit/Callback.h"
#include "toolkit/DevicePaths.h"
#include "toolkit/Foundation.h"
#include "toolkit/Geometry.h"
#include "toolkit/Memory.h"
#include "toolkit/Numbers.h"
#include "toolkit/Optional.h"
#include "toolkit/Ref.h"
#include "toolkit/Runtime.h"
#include "toolkit/Span.h"
#include "toolkit/TapdeckClasses.h"
#include "toolkit/Text.h"
#include "toolkit/UIKit.h"
#include "toolkit/Utf8.h"
#include "toolkit/Vector.h"
