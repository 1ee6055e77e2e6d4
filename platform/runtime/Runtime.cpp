/*
 * Offers null-tolerant functions over classes, objects and variables, and does the walk up the
 * superclass chain that Class leaves to its callers. Method and variable searches stop at the
 * nearest class that has a match, which is how a subclass's method overrides an inherited one. The
 * object accessors turn a variable's offset into a slot of the object.
 */
#include "runtime/Runtime.h"

namespace rt {

Class* object_getClass(const Object* object) { return object ? object->isa() : nullptr; }

const char* class_getName(const Class* cls) { return cls ? cls->name().c_str() : nullptr; }

Class* class_getSuperclass(const Class* cls) { return cls ? cls->superclass() : nullptr; }

bool object_isKindOfClass(const Object* object, const Class* cls) {
  return object && object->isKindOfClass(cls);
}

const Ivar* class_getInstanceVariable(const Class* cls, const char* name) {
  if (!name) return nullptr;
  for (const Class* c = cls; c; c = c->superclass()) {
    if (const Ivar* ivar = c->ownIvar(name)) return ivar;
  }
  return nullptr;
}

const Ivar* class_addIvar(Class* cls, const char* name) {
  if (!cls || !name || !*name) return nullptr;
  // Class::addIvar checks only the class's own names; this also refuses a name that an ancestor
  // already uses.
  if (class_getInstanceVariable(cls, name)) return nullptr;
  return cls->addIvar(name);
}

std::ptrdiff_t ivar_getOffset(const Ivar* ivar) { return ivar ? ivar->offset : 0; }

const char* ivar_getName(const Ivar* ivar) { return ivar ? ivar->name.c_str() : nullptr; }

Id object_getIvarAtOffset(Object* object, std::ptrdiff_t offset) {
  if (!object) return nullptr;
  Id* slot = object->ivarSlot(offset);
  // Hands back a new owning reference, so the object found outlives a later change of the slot.
  return slot ? *slot : nullptr;
}

namespace {

bool classHasIvar(const Class* cls, const Ivar* ivar) {
  // Compared by address, not by name: a variable of the same name from an unrelated class is
  // turned down, since its offset belongs to another layout.
  return ivar && class_getInstanceVariable(cls, ivar->name.c_str()) == ivar;
}

}  // namespace

Id object_getIvar(Object* object, const Ivar* ivar) {
  if (!object || !classHasIvar(object->isa(), ivar)) return nullptr;
  return object_getIvarAtOffset(object, ivar->offset);
}

void object_setIvar(Object* object, const Ivar* ivar, Id value) {
  if (!object || !classHasIvar(object->isa(), ivar)) return;
  if (Id* slot = object->ivarSlot(ivar->offset)) *slot = std::move(value);
}

const Method* class_getInstanceMethod(const Class* cls, SEL sel) {
  if (!sel) return nullptr;
  // A null class makes the loop run zero times and answers null.
  for (const Class* c = cls; c; c = c->superclass()) {
    if (const Method* method = c->ownMethod(sel)) return method;
  }
  return nullptr;
}

bool class_respondsToSelector(const Class* cls, SEL sel) { return class_getInstanceMethod(cls, sel) != nullptr; }

void reportFailedSend(const Object* self, SEL sel, const char* why) {
  const char* className = class_getName(object_getClass(self));
  const char* selectorName = sel_getName(sel);
  // Null must not reach %s, where it is undefined behaviour, hence the substitute texts.
  std::fprintf(stderr, "rt: -[%s %s]: %s\n", className ? className : "(no class)", selectorName ? selectorName : "(null)",
               why);
}

}  // namespace rt
