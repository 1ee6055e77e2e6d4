#include "toolkit/Runtime.h"

#include "toolkit/uikit/Bridge.h"
#include "toolkit/uikit/declarations/Substrate.h"

namespace tk {

using uikit::counted;
using uikit::object;

namespace {

// The toolkit's opaque handles are the runtime's own pointers. A class is not counted by ARC in any
// way that matters (classes live as long as the process), so __bridge is all a class needs.
::Class runtimeClass(Class cls) { return (__bridge ::Class)cls; }
Class toolkitClass(::Class cls) { return (__bridge Class)cls; }
SEL runtimeSelector(Selector selector) { return reinterpret_cast<SEL>(const_cast<SelectorObject*>(selector)); }

// objc_msgSend called as a method of exactly this type. On arm64 the message send must be called with
// the method's own argument and result types (a variadic call would put the arguments elsewhere).
template <class Result, class... Arguments>
Result send(id receiver, SEL selector, Arguments... arguments) {
  return reinterpret_cast<Result (*)(id, SEL, Arguments...)>(objc_msgSend)(receiver, selector, arguments...);
}

// Hooks one method. The replacement and the slot are of the method's own type, which only the shared
// code's signature says; the hooking service sees them as IMPs.
template <class Method>
bool hook(Class cls, Selector selector, Method replacement, Method* previous) {
  *previous = nullptr;
  ::Class hooked = runtimeClass(cls);
  SEL name = runtimeSelector(selector);
  if (!hooked || !name || !class_getInstanceMethod(hooked, name)) return false;
  ::MSHookMessageEx(hooked, name, reinterpret_cast<IMP>(replacement), reinterpret_cast<IMP*>(previous));
  return *previous != nullptr;
}

}  // namespace

Object retained(Receiver receiver) { return Object(counted((__bridge id)receiver)); }

Receiver unretained(const Object& object) { return static_cast<Receiver>(object.object()); }

Class objc_getClass(const char* name) { return name ? toolkitClass(::objc_getClass(name)) : nullptr; }

Selector sel_registerName(const char* name) {
  return name ? reinterpret_cast<Selector>(::sel_registerName(name)) : nullptr;
}

Class object_getClass(const Object& object) {
  id value = uikit::object(object);
  return value ? toolkitClass(::object_getClass(value)) : nullptr;
}

const char* class_getName(Class cls) { return cls ? ::class_getName(runtimeClass(cls)) : nullptr; }

bool isKindOfClass(const Object& object, Class cls) {
  id value = uikit::object(object);
  return value && cls && [value isKindOfClass:runtimeClass(cls)];
}

Object instanceVariable(const Object& object, const char* name) {
  id value = uikit::object(object);
  if (!value || !name) return {};
  Ivar variable = class_getInstanceVariable(::object_getClass(value), name);
  if (!variable) return {};
  // The field is read where it lies, as a plain pointer (ARC forbids an id* into raw memory); the
  // __bridge to id then gives ARC a strong reference, which counted() retains once more for the Ref.
  char* base = static_cast<char*>((__bridge void*)value);
  void* field = *reinterpret_cast<void**>(base + ivar_getOffset(variable));
  return Object(counted((__bridge id)field));
}

void msgSend(const Object& receiver, Selector selector) {
  id value = object(receiver);
  if (value && selector) send<void>(value, runtimeSelector(selector));
}

long msgSendReturningLong(const Object& receiver, Selector selector) {
  id value = object(receiver);
  return value && selector ? send<long>(value, runtimeSelector(selector)) : 0;
}

bool MSHookMessageEx(Class cls, Selector selector, MethodVoid replacement, MethodVoid* previous) {
  return hook(cls, selector, replacement, previous);
}
bool MSHookMessageEx(Class cls, Selector selector, MethodVoidObject replacement, MethodVoidObject* previous) {
  return hook(cls, selector, replacement, previous);
}
bool MSHookMessageEx(Class cls, Selector selector, MethodVoidBool replacement, MethodVoidBool* previous) {
  return hook(cls, selector, replacement, previous);
}
bool MSHookMessageEx(Class cls, Selector selector, MethodReturningObject replacement,
                     MethodReturningObject* previous) {
  return hook(cls, selector, replacement, previous);
}

}  // namespace tk
