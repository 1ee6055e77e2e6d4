#include "base/Text.h"

namespace tk {

Text& Text::operator=(const Text& other) {
  if (this == &other) return *this;
  size_ = 0;
  buffer()[0] = '\0';
  return append(other.view());
}

Text& Text::operator=(Text&& other) noexcept {
  if (this == &other) return *this;
  release();
  takeFrom(other);
  return *this;
}

void Text::takeFrom(Text& other) {
  size_ = other.size_;
  if (other.heap_) {
    heap_ = other.heap_;
    heapCapacity_ = other.heapCapacity_;
    other.heap_ = nullptr;
    other.heapCapacity_ = 0;
  } else {
    __builtin_memcpy(inline_, other.inline_, size_ + 1);
  }
  other.size_ = 0;
  other.inline_[0] = '\0';
}

void Text::release() {
  deallocate(heap_);
  heap_ = nullptr;
  heapCapacity_ = 0;
  size_ = 0;
  inline_[0] = '\0';
}

void Text::reserve(size_t wanted) {
  if (wanted <= capacity()) return;
  auto* grown = static_cast<char*>(allocate(wanted + 1));
  __builtin_memcpy(grown, data(), size_ + 1);
  deallocate(heap_);
  heap_ = grown;
  heapCapacity_ = wanted;
}

Text& Text::append(TextView text) {
  const size_t wanted = size_ + text.size();
  if (wanted > capacity()) reserve(wanted > capacity() * 2 ? wanted : capacity() * 2);
  char* out = buffer();
  if (!text.empty()) __builtin_memcpy(out + size_, text.data(), text.size());
  size_ = wanted;
  out[size_] = '\0';
  return *this;
}

}  // namespace tk
