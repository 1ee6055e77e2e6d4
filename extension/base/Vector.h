#pragma once

#include <stddef.h>

#include "base/Memory.h"
#include "base/Span.h"

namespace tk {

// A growable array of the extension's own objects, in memory from the toolkit.
template <class T>
class Vector {
 public:
  Vector() = default;
  Vector(const Vector& other) { *this = other; }
  Vector(Vector&& other) noexcept { swapWith(other); }
  ~Vector() {
    clear();
    deallocate(data_);
  }

  Vector& operator=(const Vector& other) {
    if (this == &other) return *this;
    clear();
    reserve(other.size_);
    for (const T& item : other) push_back(item);
    return *this;
  }
  Vector& operator=(Vector&& other) noexcept {
    if (this != &other) {
      Vector emptied;
      emptied.swapWith(other);
      swapWith(emptied);
    }
    return *this;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](size_t index) { return data_[index]; }
  const T& operator[](size_t index) const { return data_[index]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& back() { return data_[size_ - 1]; }
  Span<const T> span() const { return {data_, size_}; }

  void reserve(size_t capacity) {
    if (capacity <= capacity_) return;
    T* grown = static_cast<T*>(allocate(capacity * sizeof(T)));
    for (size_t i = 0; i < size_; ++i) {
      new (place, grown + i) T(tk::move(data_[i]));
      data_[i].~T();
    }
    deallocate(data_);
    data_ = grown;
    capacity_ = capacity;
  }

  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (size_ == capacity_) reserve(capacity_ == 0 ? 4 : capacity_ * 2);
    T* made = new (place, data_ + size_) T(tk::forward<Args>(args)...);
    ++size_;
    return *made;
  }
  void push_back(const T& item) { emplace_back(item); }
  void push_back(T&& item) { emplace_back(tk::move(item)); }

  // Ends the items, keeping the memory.
  void clear() {
    while (size_ > 0) data_[--size_].~T();
  }

  friend bool operator==(const Vector& a, const Vector& b) {
    if (a.size_ != b.size_) return false;
    for (size_t i = 0; i < a.size_; ++i) {
      if (!(a.data_[i] == b.data_[i])) return false;
    }
    return true;
  }

 private:
  void swapWith(Vector& other) {
    tk::swap(data_, other.data_);
    tk::swap(size_, other.size_);
    tk::swap(capacity_, other.capacity_);
  }

  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace tk
