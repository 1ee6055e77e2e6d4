#pragma once

// The Objective-C runtime as the extension uses it: objects of the host, classes and selectors by
// name, messages to the host's objects, instance variables, and the hooking service (MSHookMessageEx).
#include <stdint.h>

#include "base/Ref.h"

namespace tk {

// An object of the runtime (id), counted.
class Object : public Ref {
 public:
  Object() = default;
  explicit Object(Ref ref) : Ref(static_cast<Ref&&>(ref)) {}
};

// An object of the runtime as a method receives it (id), not counted: the receiver and arguments of a
// hooked method. Only ever compared, converted to an Object or handed back.
struct ReceiverObject;
using Receiver = ReceiverObject*;
struct SelectorObject;
using Selector = const SelectorObject*;
struct ClassObject;
using Class = ClassObject*;

// Nothing for nothing.
Object retained(Receiver receiver);
Receiver unretained(const Object& object);

// --- lookups: each accepts nothing and answers nothing ---
Class objc_getClass(const char* name);
Selector sel_registerName(const char* name);
Class object_getClass(const Object& object);
const char* class_getName(Class cls);
bool isKindOfClass(const Object& object, Class cls);
// The object held in the receiver's instance variable of that name, found in its run-time class or an
// ancestor (class_getInstanceVariable, ivar_getOffset); nothing without one.
Object instanceVariable(const Object& object, const char* name);

// --- messages to the host's objects (a send to nothing does nothing and answers 0) ---
void msgSend(const Object& receiver, Selector selector);
long msgSendReturningLong(const Object& receiver, Selector selector);

// --- the hooking service ---
// The shapes of the hooked methods: the receiver, the selector and the one argument where there is one.
using MethodVoid = void (*)(Receiver self, Selector cmd);
using MethodVoidObject = void (*)(Receiver self, Selector cmd, Receiver argument);
using MethodVoidBool = void (*)(Receiver self, Selector cmd, bool value);
using MethodReturningObject = Receiver (*)(Receiver self, Selector cmd);

// Replaces the method that answers the selector for the class with the replacement; *previous receives
// the implementation that answered before, which the replacement calls through (null when the hook
// was refused: no class, no such method, or another signature). Answers whether it was hooked.
bool MSHookMessageEx(Class cls, Selector selector, MethodVoid replacement, MethodVoid* previous);
bool MSHookMessageEx(Class cls, Selector selector, MethodVoidObject replacement, MethodVoidObject* previous);
bool MSHookMessageEx(Class cls, Selector selector, MethodVoidBool replacement, MethodVoidBool* previous);
bool MSHookMessageEx(Class cls, Selector selector, MethodReturningObject replacement,
                     MethodReturningObject* previous);

}  // namespace tk
