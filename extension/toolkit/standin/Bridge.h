#pragma once

// How the stand-in's objects travel in the toolkit's references: a reference's owner is a Keeper
// holding a shared owner of the object, and its object is the object's address (an rt::Object* for
// every object of the runtime, whatever its class, so that a view's reference stays valid as an
// Object's).
#include <memory>
#include <type_traits>

#include "base/Ref.h"
#include "runtime/Object.h"
#include "toolkit/Runtime.h"

namespace tk::standin {

struct Keeper {
  std::shared_ptr<const void> owner;
  long count = 1;
  Keeper* nextFree = nullptr;  // while released, waiting to be used again
};

// A reference holding one count of a new keeper of the owner.
Ref makeRef(std::shared_ptr<const void> owner, const void* object);

template <class T>
const void* addressOf(const T* object) {
  if constexpr (std::is_base_of_v<rt::Object, T>) {
    return static_cast<const rt::Object*>(object);
  } else {
    return object;
  }
}

// The reference of a stand-in object; nothing for null.
template <class Handle, class T>
Handle wrap(std::shared_ptr<T> object) {
  if (!object) return Handle();
  const void* address = addressOf(object.get());
  return Handle(makeRef(std::move(object), address));
}

// The object of a reference the toolkit made of a T (or, for objects of the runtime, of a class
// deriving from T); null for nothing.
template <class T>
T* raw(const Ref& ref) {
  void* object = ref.object();
  if constexpr (std::is_base_of_v<rt::Object, T>) {
    return static_cast<T*>(static_cast<rt::Object*>(object));
  } else {
    return static_cast<T*>(object);
  }
}

// A shared owner of the reference's object, sharing the keeper's ownership.
template <class T>
std::shared_ptr<T> shared(const Ref& ref) {
  if (!ref) return nullptr;
  auto* keeper = static_cast<Keeper*>(ref.owner());
  return std::shared_ptr<T>(std::const_pointer_cast<void>(keeper->owner), raw<T>(ref));
}

inline rt::Object* receiverObject(Receiver receiver) { return reinterpret_cast<rt::Object*>(receiver); }
inline Receiver toReceiver(rt::Object* object) { return reinterpret_cast<Receiver>(object); }
inline rt::SEL selectorName(Selector selector) { return reinterpret_cast<rt::SEL>(selector); }
inline Selector toSelector(rt::SEL selector) { return reinterpret_cast<Selector>(selector); }
inline rt::Class* classObject(Class cls) { return reinterpret_cast<rt::Class*>(cls); }
inline Class toClass(rt::Class* cls) { return reinterpret_cast<Class>(cls); }

}  // namespace tk::standin
