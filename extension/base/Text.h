#pragma once

#include <stddef.h>

#include "base/Memory.h"

namespace tk {

// UTF-8 text someone else keeps: the bytes and their count (no NUL needed at the end).
class TextView {
 public:
  constexpr TextView() = default;
  constexpr TextView(const char* data, size_t size) : data_(data), size_(size) {}
  constexpr TextView(const char* text) : data_(text), size_(text ? __builtin_strlen(text) : 0) {}  // NOLINT

  constexpr const char* data() const { return data_; }
  constexpr size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr char operator[](size_t index) const { return data_[index]; }
  constexpr TextView substr(size_t start, size_t count) const {
    if (start > size_) start = size_;
    if (count > size_ - start) count = size_ - start;
    return {data_ + start, count};
  }
  constexpr void remove_prefix(size_t count) {
    data_ += count;
    size_ -= count;
  }

  friend constexpr bool operator==(TextView a, TextView b) {
    if (a.size_ != b.size_) return false;
    for (size_t i = 0; i < a.size_; ++i) {
      if (a.data_[i] != b.data_[i]) return false;
    }
    return true;
  }

 private:
  const char* data_ = "";
  size_t size_ = 0;
};

// UTF-8 text of the extension's own, always followed by a NUL. Short text (names, numbers) is kept in
// the object itself; longer text in memory from the toolkit.
class Text {
 public:
  Text() = default;
  Text(TextView text) { append(text); }  // NOLINT: text converts like a string
  Text(const char* text) : Text(TextView(text)) {}  // NOLINT
  Text(const Text& other) : Text(other.view()) {}
  Text(Text&& other) noexcept { takeFrom(other); }
  Text& operator=(const Text& other);
  Text& operator=(Text&& other) noexcept;
  ~Text() {
    if (heap_) deallocate(heap_);
  }

  const char* c_str() const { return data(); }
  const char* data() const { return heap_ ? heap_ : inline_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  TextView view() const { return {data(), size_}; }
  operator TextView() const { return view(); }  // NOLINT

  void reserve(size_t capacity);
  Text& append(TextView text);
  Text& operator+=(TextView text) { return append(text); }
  Text& operator+=(char c) { return append(TextView(&c, 1)); }

  friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }
  friend bool operator==(const Text& a, TextView b) { return a.view() == b; }

 private:
  static constexpr size_t kInlineCapacity = 23;

  char* buffer() { return heap_ ? heap_ : inline_; }
  size_t capacity() const { return heap_ ? heapCapacity_ : kInlineCapacity; }
  void takeFrom(Text& other);
  void release();

  char* heap_ = nullptr;  // null while the text fits inline_
  size_t heapCapacity_ = 0;
  size_t size_ = 0;
  char inline_[kInlineCapacity + 1] = {};
};

inline Text operator+(TextView a, TextView b) {
  Text joined;
  joined.reserve(a.size() + b.size());
  joined.append(a);
  joined.append(b);
  return joined;
}

}  // namespace tk
