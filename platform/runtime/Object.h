#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "runtime/Class.h"

namespace rt {

class Object;
using Id = std::shared_ptr<Object>;
using WeakId = std::weak_ptr<Object>;

// Root of every platform object. It knows its runtime class and holds the instance
// variables that the runtime can find by name. Objects are always owned by shared
// pointers: create them with rt::make.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // The C++ type's own runtime class; subclasses that the runtime should see define their own.
  static Class* staticClass();

  Class* isa() const { return isa_; }
  bool isKindOfClass(const Class* cls) const;

  // Storage of the runtime's instance variables (see rt::object_getIvar).
  Id* ivarSlot(std::ptrdiff_t offset);

 private:
  template <class T, class... Args>
  friend std::shared_ptr<T> makeOfClass(Class* cls, Args&&... args);
  void attachClass(Class* cls);

  Class* isa_ = nullptr;
  std::vector<Id> ivars_;
};

// Registers a class by name under a superclass and returns it. Registering a name again with the same
// superclass returns the existing class; with another superclass it returns null.
Class* registerClass(const std::string& name, Class* superclass);

// Creates an object of T's C++ type whose runtime class is cls (a subclass of T's own, or T's own).
template <class T, class... Args>
std::shared_ptr<T> makeOfClass(Class* cls, Args&&... args) {
  auto object = std::make_shared<T>(std::forward<Args>(args)...);
  object->attachClass(cls ? cls : T::staticClass());
  return object;
}

// The one factory of platform objects.
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
  return makeOfClass<T>(T::staticClass(), std::forward<Args>(args)...);
}

// Typed views of an object: is<T> tests, as_if<T> casts or gives null, ref<T> takes an owning reference.
template <class T>
bool is(const Object* object) {
  return dynamic_cast<const T*>(object) != nullptr;
}
template <class T>
T* as_if(Object* object) {
  return dynamic_cast<T*>(object);
}
template <class T>
std::shared_ptr<T> as_if(const Id& object) {
  return std::dynamic_pointer_cast<T>(object);
}
template <class T>
std::shared_ptr<T> ref(T* object) {
  if (!object) return nullptr;
  return std::static_pointer_cast<T>(
      std::const_pointer_cast<Object>(static_cast<const Object*>(object)->shared_from_this()));
}

}  // namespace rt
