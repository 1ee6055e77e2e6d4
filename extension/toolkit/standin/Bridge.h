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

// Keepers are many and short-lived (one for each object handed across the boundary), so they are made a
// block at a time, side by side, and a released one waits in this list to be used again instead of
// going back to the heap. Everything runs on one thread.
inline Keeper* freeKeepers = nullptr;
// Puts a new block of keepers into the list.
void addKeeperBlock();

template <class T>
const void* addressOf(const T* object) {
  if constexpr (std::is_base_of_v<rt::Object, T>) {
    return static_cast<const rt::Object*>(object);
  } else {
    return object;
  }
}

// The reference of a stand-in object, holding one count of a new keeper of it; nothing for null.
template <class Handle, class T>
Handle wrap(std::shared_ptr<T> object) {
  if (!object) return Handle();
  const void* address = addressOf(object.get());
  if (!freeKeepers) addKeeperBlock();
  Keeper* keeper = freeKeepers;
  freeKeepers = keeper->nextFree;
  keeper->nextFree = nullptr;
  keeper->owner = std::move(object);
  keeper->count = 1;
  return Handle(Ref(const_cast<void*>(address), keeper));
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

// The keeper's shared owner, emptied out, and the keeper free again.
inline std::shared_ptr<const void> takeOwner(Keeper* keeper) {
  std::shared_ptr<const void> owner = std::move(keeper->owner);
  keeper->count = 0;
  keeper->nextFree = freeKeepers;
  freeKeepers = keeper;
  return owner;
}

// The shared owner of a reference handed over for keeping: the keeper's own when the reference was its
// last (without touching the object's count, which may lie far away in memory), else a share of it.
template <class T>
std::shared_ptr<T> take(Ref&& ref) {
  if (!ref) return nullptr;
  auto* keeper = static_cast<Keeper*>(ref.owner());
  if (keeper->count != 1) return shared<T>(ref);
  T* object = raw<T>(ref);
  ref.disown();
  return std::shared_ptr<T>(std::const_pointer_cast<void>(takeOwner(keeper)), object);
}

inline rt::Object* receiverObject(Receiver receiver) { return reinterpret_cast<rt::Object*>(receiver); }
inline Receiver toReceiver(rt::Object* object) { return reinterpret_cast<Receiver>(object); }
inline rt::SEL selectorName(Selector selector) { return reinterpret_cast<rt::SEL>(selector); }
inline Selector toSelector(rt::SEL selector) { return reinterpret_cast<Selector>(selector); }
inline rt::Class* classObject(Class cls) { return reinterpret_cast<rt::Class*>(cls); }
inline Class toClass(rt::Class* cls) { return reinterpret_cast<Class>(cls); }

}  // namespace tk::standin
