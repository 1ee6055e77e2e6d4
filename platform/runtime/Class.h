#pragma once

#include <cstddef>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <deque>
#include <vector>

#include "runtime/Selector.h"

namespace rt {

class Object;

// An implementation as stored: a function pointer of an exact type, kept type-erased.
using IMP = void (*)();

// The exact type of an implementation that takes a receiver, the selector and A... and returns R.
template <class R, class... A>
using Implementation = R (*)(Object* self, SEL cmd, A... args);

struct Method {
  SEL selector = nullptr;
  IMP imp = nullptr;
  const std::type_info* type = nullptr;  // typeid of the Implementation<R, A...> it was added as
};

// An instance variable: an object reference kept in an instance's variable storage.
// Its offset is in bytes from the start of that storage; ancestors' variables come first.
struct Ivar {
  std::string name;
  std::ptrdiff_t offset = 0;
};

// A class of the runtime: a name, a superclass, methods by selector and instance variables by name.
class Class {
 public:
  Class(std::string name, Class* superclass);
  Class(const Class&) = delete;
  Class& operator=(const Class&) = delete;

  const std::string& name() const { return name_; }
  Class* superclass() const { return superclass_; }

  // Methods of this class alone (not inherited).
  const Method* ownMethod(SEL sel) const;
  void setMethod(const Method& method);

  // Variables of this class alone. Adding one is refused once an instance exists or a subclass has
  // variables of its own, since theirs are placed after this class's.
  const Ivar* ownIvar(std::string_view name) const;
  const Ivar* addIvar(std::string name);
  // Number of variable slots an instance of this class has, ancestors' included.
  std::size_t instanceSlotCount() const;
  // Refuses further variables on this class and its ancestors.
  void fixLayout();

 private:
  std::string name_;
  Class* superclass_;
  std::unordered_map<SEL, Method> methods_;
  std::deque<Ivar> ivars_;  // deque: pointers handed out stay valid
  bool layoutFixed_ = false;
  std::size_t fixedSlotCount_ = 0;  // instanceSlotCount() once the layout is fixed
};

}  // namespace rt
