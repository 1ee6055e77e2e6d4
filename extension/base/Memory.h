#pragma once

// Memory for the extension's own objects, and the few language helpers that would otherwise come from
// the standard library. Freestanding: only the compiler's own headers.
#include <stddef.h>

namespace tk {

// The C library's heap. Never answers null: when memory runs out the process ends.
void* allocate(size_t bytes);
// Harmless on null.
void deallocate(void* memory);

// The tag of the extension's placement form of new: new (tk::place, memory) T(...).
struct Place {};
inline constexpr Place place{};

template <class T>
struct RemoveReference {
  using Type = T;
};
template <class T>
struct RemoveReference<T&> {
  using Type = T;
};
template <class T>
struct RemoveReference<T&&> {
  using Type = T;
};

template <class T>
constexpr typename RemoveReference<T>::Type&& move(T&& value) {
  return static_cast<typename RemoveReference<T>::Type&&>(value);
}
template <class T>
constexpr T&& forward(typename RemoveReference<T>::Type& value) {
  return static_cast<T&&>(value);
}
template <class T>
constexpr T&& forward(typename RemoveReference<T>::Type&& value) {
  return static_cast<T&&>(value);
}

template <class T>
void swap(T& a, T& b) {
  T kept = tk::move(a);
  a = tk::move(b);
  b = tk::move(kept);
}

}  // namespace tk

inline void* operator new(size_t, tk::Place, void* memory) noexcept { return memory; }
inline void operator delete(void*, tk::Place, void*) noexcept {}

namespace tk {

// Makes one object in memory of its own and ends it; for the few objects the extension keeps by
// pointer.
template <class T, class... Args>
T* create(Args&&... args) {
  return new (place, allocate(sizeof(T))) T(tk::forward<Args>(args)...);
}
template <class T>
void destroy(T* object) {
  if (!object) return;
  object->~T();
  deallocate(object);
}

}  // namespace tk
