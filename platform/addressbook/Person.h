#pragma once

#include "addressbook/AddressBook.h"

#include <cstdint>
#include <memory>

namespace addressbook {

// One person of an address book: the names read at lookup; e-mails, phones and images read on demand
// through the book, which the person keeps open.
class Person {
 public:
  Person(std::shared_ptr<AddressBook> book, std::int32_t recordId, AddressBook::Names names)
      : book_(std::move(book)), recordId_(recordId), names_(std::move(names)) {}

  std::int32_t recordId() const { return recordId_; }
  const foundation::ValuePtr& firstName() const { return names_.first; }
  const foundation::ValuePtr& lastName() const { return names_.last; }
  const std::shared_ptr<AddressBook>& book() const { return book_; }

 private:
  std::shared_ptr<AddressBook> book_;
  std::int32_t recordId_;
  AddressBook::Names names_;
};

}  // namespace addressbook
