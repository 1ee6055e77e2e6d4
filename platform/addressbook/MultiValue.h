#pragma once

#include "addressbook/AddressBook.h"

#include <cstddef>
#include <vector>

namespace addressbook {

// The labelled values of one property of one person, in stored order. A label or value may be absent.
class MultiValue {
 public:
  explicit MultiValue(std::vector<AddressBook::LabelledValue> values) : values_(std::move(values)) {}

  std::size_t count() const { return values_.size(); }
  const AddressBook::LabelledValue& at(std::size_t index) const { return values_[index]; }

 private:
  std::vector<AddressBook::LabelledValue> values_;
};

}  // namespace addressbook
