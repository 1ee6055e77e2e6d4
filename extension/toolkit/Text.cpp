/*
 * Gives Text its single heap buffer: moves hand the pointer over and leave the source empty, while
 * copy assignment goes through append, which grows by way of reserve and rewrites the terminating
 * zero.
 */
#include "toolkit/Text.h"

namespace tk {

Text::Text(Text&& other) noexcept : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
  other.data_ = nullptr;
  other.size_ = 0;
  other.capacity_ = 0;
}

Text& Text::operator=(const Text& other) {
  if (this == &other) return *this;
  size_ = 0;
  if (data_) data_[0] = '\0';
  return append(other.view());
}

Text& Text::operator=(Text&& other) noexcept {
  if (this == &other) return *this;
  deallocate(data_);
  data_ = other.data_;
  size_ = other.size_;
  capacity_ = other.capacity_;
  other.data_ = nullptr;
  other.size_ = 0;
  other.capacity_ = 0;
  return *this;
}

Text::~Text() { deallocate(data_); }

void Text::reserve(size_t capacity) {
  // Without a buffer even a request for 0 goes on, so that the terminator has a place; capacity_
  // does not count that extra byte.
  if (capacity <= capacity_ && data_) return;
  if (capacity < capacity_) capacity = capacity_;
  auto* grown = static_cast<char*>(allocate(capacity + 1));
  for (size_t i = 0; i < size_; ++i) grown[i] = data_[i];
  grown[size_] = '\0';
  deallocate(data_);
  data_ = grown;
  capacity_ = capacity;
}

Text& Text::append(TextView text) {
  if (size_ + text.size() > capacity_ || !data_) {
    size_t wanted = size_ + text.size();
    // At least doubles: with 8 of 10 used, adding 5 needs 13 but reserves 20, while adding 30
    // reserves 38.
    reserve(wanted > capacity_ * 2 ? wanted : capacity_ * 2);
  }
  for (size_t i = 0; i < text.size(); ++i) data_[size_ + i] = text[i];
  size_ += text.size();
  data_[size_] = '\0';
  return *this;
}

}  // namespace tk
