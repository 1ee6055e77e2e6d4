#pragma once

#include "base/Memory.h"

namespace tk {

// A value or nothing.
template <class T>
class Optional {
 public:
  Optional() = default;
  Optional(const T& value) : has_(true), value_(value) {}  // NOLINT: implicit like the value itself
  Optional(T&& value) : has_(true), value_(tk::move(value)) {}  // NOLINT

  bool has_value() const { return has_; }
  explicit operator bool() const { return has_; }
  const T& operator*() const { return value_; }
  T& operator*() { return value_; }
  const T* operator->() const { return &value_; }
  T* operator->() { return &value_; }
  T value_or(const T& fallback) const { return has_ ? value_ : fallback; }
  void reset() {
    has_ = false;
    value_ = T();
  }

  friend bool operator==(const Optional& a, const Optional& b) {
    return a.has_ == b.has_ && (!a.has_ || a.value_ == b.value_);
  }

 private:
  // Default-constructed while empty, so T needs a default constructor; every T here has one.
  bool has_ = false;
  T value_{};
};

}  // namespace tk
