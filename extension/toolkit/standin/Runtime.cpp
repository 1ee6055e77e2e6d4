#include "toolkit/Runtime.h"

#include <cstddef>
#include <type_traits>
#include <utility>

#include "runtime/Hooking.h"
#include "runtime/Runtime.h"
#include "toolkit/standin/Bridge.h"

namespace tk {

namespace {

using standin::classObject;
using standin::raw;
using standin::receiverObject;
using standin::selectorName;
using standin::toClass;
using standin::toReceiver;
using standin::toSelector;

// A hooked method's values in the stand-in runtime's form: objects as rt::Object*, the rest as they are.
template <class T>
struct StandinForm {
  using Type = T;
  // Plain values such as bool are the same on both sides and pass through.
  static T in(T value) { return value; }
  static T out(T value) { return value; }
};
// Has no conversions because there is no value to convert; the trampolines branch on a void result
// before using them.
template <>
struct StandinForm<void> {
  using Type = void;
};
template <>
struct StandinForm<Receiver> {
  using Type = rt::Object*;
  static rt::Object* in(Receiver value) { return receiverObject(value); }
  static Receiver out(rt::Object* value) { return toReceiver(value); }
};

// The runtime checks a replacement's signature against the method's, so the toolkit's replacements
// (written with Receiver and Selector) are installed through trampolines of the runtime's own
// signature, one per hook, and the previous implementations are handed back through trampolines of the
// toolkit's.
constexpr std::size_t kHooksPerShape = 8;

// One instantiation exists for each signature, with its own slots and trampolines.
template <class R, class... A>
struct HookShape {
  using Shared = R (*)(Receiver, Selector, A...);
  using StandinResult = typename StandinForm<R>::Type;
  using Standin = rt::Implementation<StandinResult, typename StandinForm<A>::Type...>;

  // A trampoline is a plain function pointer and can carry no data, so what it calls is kept here,
  // under the number compiled into it.
  struct Slot {
    Shared replacement = nullptr;
    Standin previous = nullptr;
  };
  static inline Slot slots[kHooksPerShape];
  // Only goes up, so a slot is never given to a second hook while an installed trampoline still
  // uses it.
  static inline std::size_t used = 0;

  template <std::size_t N>
  static StandinResult replacement(rt::Object* self, rt::SEL cmd, typename StandinForm<A>::Type... args) {
    if constexpr (std::is_void_v<R>) {
      slots[N].replacement(toReceiver(self), toSelector(cmd), StandinForm<A>::out(args)...);
    } else {
      return StandinForm<R>::in(slots[N].replacement(toReceiver(self), toSelector(cmd), StandinForm<A>::out(args)...));
    }
  }

  template <std::size_t N>
  static R previous(Receiver self, Selector cmd, A... args) {
    if constexpr (std::is_void_v<R>) {
      slots[N].previous(receiverObject(self), selectorName(cmd), StandinForm<A>::in(args)...);
    } else {
      // The slot is read at the time of the call; objects are converted on the way in and the
      // result on the way out.
      return StandinForm<R>::out(slots[N].previous(receiverObject(self), selectorName(cmd), StandinForm<A>::in(args)...));
    }
  }

  template <std::size_t... N>
  static Standin replacementAt(std::size_t index, std::index_sequence<N...>) {
    // Turns a run-time index into a compile-time N: the table holds one instantiation per slot, so
    // index 2 gives replacement<2>. The index must be below kHooksPerShape.
    constexpr Standin table[] = {&replacement<N>...};
    return table[index];
  }
  template <std::size_t... N>
  static Shared previousAt(std::size_t index, std::index_sequence<N...>) {
    constexpr Shared table[] = {&previous<N>...};
    return table[index];
  }

  static bool hook(Class cls, Selector selector, Shared shared, Shared* previousOut) {
    // With all eight slots of this signature taken, a ninth hook is refused and the method stays
    // as it was.
    if (used == kHooksPerShape) {
      if (previousOut) *previousOut = nullptr;
      return false;
    }
    const std::size_t index = used++;
    const auto all = std::make_index_sequence<kHooksPerShape>();
    // Set before the hook is installed, since the trampoline may be called as soon as it is in
    // place.
    slots[index].replacement = shared;
    bool hooked =
        rt::MSHookMessageEx(classObject(cls), selectorName(selector), replacementAt(index, all), &slots[index].previous);
    // The caller gets a trampoline, not the raw pointer, whose signature differs. It gets null if
    // no previous implementation was handed back, so it should check before calling.
    if (previousOut) *previousOut = slots[index].previous ? previousAt(index, all) : nullptr;
    return hooked;
  }
};

}  // namespace

// Makes an owning reference from a bare pointer, so the object stays alive as long as the result
// does.
Object retained(Receiver receiver) { return standin::wrap<Object>(rt::ref(receiverObject(receiver))); }
// Takes no ownership: the pointer is good only while some reference keeps the object alive.
Receiver unretained(const Object& object) { return toReceiver(raw<rt::Object>(object)); }

Class objc_getClass(const char* name) { return toClass(rt::objc_getClass(name)); }
Selector sel_registerName(const char* name) { return name ? toSelector(rt::sel_registerName(name)) : nullptr; }
Class object_getClass(const Object& object) { return toClass(rt::object_getClass(raw<rt::Object>(object))); }
const char* class_getName(Class cls) { return rt::class_getName(classObject(cls)); }

bool isKindOfClass(const Object& object, Class cls) {
  // The test for an empty reference comes first because the call needs an object.
  return object && raw<rt::Object>(object)->isKindOfClass(classObject(cls));
}

Object instanceVariable(const Object& object, const char* name) {
  rt::Object* self = raw<rt::Object>(object);
  // Looked up from the object's actual class; a name that is not found gives an empty Object.
  const rt::Ivar* ivar = rt::class_getInstanceVariable(rt::object_getClass(self), name);
  if (!ivar) return Object();
  return standin::wrap<Object>(rt::object_getIvarAtOffset(self, rt::ivar_getOffset(ivar)));
}

void msgSend(const Object& receiver, Selector selector) {
  rt::msgSend<void>(raw<rt::Object>(receiver), selectorName(selector));
}

long msgSendReturningLong(const Object& receiver, Selector selector) {
  // The result type is chosen here, not by the method, so the selector must name one that returns
  // long.
  return rt::msgSend<long>(raw<rt::Object>(receiver), selectorName(selector));
}

// The overloads differ only in the method signature, which picks the HookShape. Each therefore has
// its own limit of eight hooks.
bool MSHookMessageEx(Class cls, Selector selector, MethodVoid replacement, MethodVoid* previous) {
  return HookShape<void>::hook(cls, selector, replacement, previous);
}
bool MSHookMessageEx(Class cls, Selector selector, MethodVoidObject replacement, MethodVoidObject* previous) {
  // Receiver as an argument type makes the trampolines convert that argument, here to and from
  // rt::Object*.
  return HookShape<void, Receiver>::hook(cls, selector, replacement, previous);
}
bool MSHookMessageEx(Class cls, Selector selector, MethodVoidBool replacement, MethodVoidBool* previous) {
  return HookShape<void, bool>::hook(cls, selector, replacement, previous);
}
bool MSHookMessageEx(Class cls, Selector selector, MethodReturningObject replacement, MethodReturningObject* previous) {
  return HookShape<Receiver>::hook(cls, selector, replacement, previous);
}

}  // namespace tk
