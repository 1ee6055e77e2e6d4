#pragma once

#include <cstdio>
#include <type_traits>
#include <typeinfo>

#include "runtime/Class.h"
#include "runtime/Object.h"
#include "runtime/Selector.h"

// The run-time library's lookups and message send. Every lookup accepts null and answers null.
namespace rt {

Class* objc_getClass(const char* name);
Class* object_getClass(const Object* object);
const char* class_getName(const Class* cls);
Class* class_getSuperclass(const Class* cls);
bool object_isKindOfClass(const Object* object, const Class* cls);

// Searches the class and then its ancestors.
const Ivar* class_getInstanceVariable(const Class* cls, const char* name);
// Adds a variable to a class that has no instances yet; null when refused.
const Ivar* class_addIvar(Class* cls, const char* name);
std::ptrdiff_t ivar_getOffset(const Ivar* ivar);
const char* ivar_getName(const Ivar* ivar);
// The object reference held at this offset of the object's variables; null for a bad offset.
Id object_getIvarAtOffset(Object* object, std::ptrdiff_t offset);
Id object_getIvar(Object* object, const Ivar* ivar);
void object_setIvar(Object* object, const Ivar* ivar, Id value);

// The method that answers sel for instances of cls, searching the ancestors.
const Method* class_getInstanceMethod(const Class* cls, SEL sel);
bool class_respondsToSelector(const Class* cls, SEL sel);

// Adds (or replaces) a method on the class itself.
template <class R, class... A>
void class_addMethod(Class* cls, SEL sel, Implementation<R, A...> imp) {
  if (!cls || !sel || !imp) return;
  cls->setMethod(Method{sel, reinterpret_cast<IMP>(imp), &typeid(Implementation<R, A...>)});
}

// Reports a send that found no method, or one of another signature, on standard error.
void reportFailedSend(const Object* self, SEL sel, const char* why);

// Sends sel to self: the class chain is walked for the method, which must have been added with
// exactly the signature R(Object*, SEL, A...). A send to null does nothing and answers R().
// A... is given explicitly: rt::msgSend<void, rt::Object*>(target, action, sender).
template <class R = void, class... A>
R msgSend(Object* self, SEL sel, std::type_identity_t<A>... args) {
  if (!self) return R();
  const Method* method = class_getInstanceMethod(object_getClass(self), sel);
  if (!method) {
    reportFailedSend(self, sel, "unrecognized selector");
    return R();
  }
  using Fn = Implementation<R, A...>;
  if (*method->type != typeid(Fn)) {
    reportFailedSend(self, sel, "implementation of another signature");
    return R();
  }
  return reinterpret_cast<Fn>(method->imp)(self, sel, args...);
}

}  // namespace rt
