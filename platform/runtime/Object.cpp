/*
 * Holds the process-wide table of classes by name and ties each object to its class and variable
 * storage. The table owns the classes and nothing here removes one, so the raw pointers handed out
 * stay usable while the table exists. An object gets its slots when attachClass runs, after
 * construction.
 */
#include "runtime/Object.h"

#include <map>
#include <string>

#include "runtime/Runtime.h"

namespace rt {

namespace {

std::map<std::string, std::unique_ptr<Class>, std::less<>>& classTable() {
  static std::map<std::string, std::unique_ptr<Class>, std::less<>> table;
  return table;
}

}  // namespace

Class* registerClass(const std::string& name, Class* superclass) {
  if (name.empty()) return nullptr;
  auto& table = classTable();
  auto it = table.find(name);
  if (it != table.end()) return it->second->superclass() == superclass ? it->second.get() : nullptr;
  auto cls = std::make_unique<Class>(name, superclass);
  Class* result = cls.get();
  table.emplace(name, std::move(cls));
  return result;
}

Class* objc_getClass(const char* name) {
  if (!name) return nullptr;
  auto& table = classTable();
  auto it = table.find(std::string_view(name));
  return it == table.end() ? nullptr : it->second.get();
}

Class* Object::staticClass() {
  static Class* cls = registerClass("NSObject", nullptr);
  return cls;
}

bool Object::isKindOfClass(const Class* cls) const {
  if (!cls) return false;
  // Starts at the object's own class, so an object is a kind of its own class; without a class the
  // answer is false.
  for (const Class* c = isa_; c; c = c->superclass()) {
    if (c == cls) return true;
  }
  return false;
}

Id* Object::ivarSlot(std::ptrdiff_t offset) {
  // Only exact slot starts pass: if Id takes 16 bytes, offset 32 is slot 2 and offset 40 gives
  // null.
  if (offset < 0 || offset % static_cast<std::ptrdiff_t>(sizeof(Id)) != 0) return nullptr;
  auto index = static_cast<std::size_t>(offset) / sizeof(Id);
  return index < ivars_.size() ? &ivars_[index] : nullptr;
}

void Object::attachClass(Class* cls) {
  isa_ = cls;
  // Frozen before sizing, so no variable can be added later that this object would have no slot
  // for.
  cls->fixLayout();
  ivars_.resize(cls->instanceSlotCount());
}

}  // namespace rt
