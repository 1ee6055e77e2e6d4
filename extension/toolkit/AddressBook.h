#pragma once

// The address book (AddressBook framework) as the row reads it.
#include <stdint.h>

#include "base/Ref.h"
#include "toolkit/Foundation.h"

namespace tk {

class AddressBook : public Ref {
 public:
  AddressBook() = default;
  explicit AddressBook(Ref ref) : Ref(static_cast<Ref&&>(ref)) {}
};

// A person's record; nothing for an identifier that names nobody.
class Record : public Ref {
 public:
  Record() = default;
  explicit Record(Ref ref) : Ref(static_cast<Ref&&>(ref)) {}
};

// A person's labelled values of one property (e-mail addresses).
class MultiValue : public Ref {
 public:
  MultiValue() = default;
  explicit MultiValue(Ref ref) : Ref(static_cast<Ref&&>(ref)) {}
};

enum class PersonTextProperty { FirstName, LastName };

AddressBook ABAddressBookCreateWithOptions();
Record ABAddressBookGetPersonWithRecordID(const AddressBook& book, int32_t recordId);
// Each answers nothing for nothing.
Value ABRecordCopyValue(const Record& person, PersonTextProperty property);
MultiValue ABRecordCopyEmailAddresses(const Record& person);
int64_t ABMultiValueGetCount(const MultiValue& values);
Value ABMultiValueCopyLabelAtIndex(const MultiValue& values, int64_t index);
Value ABMultiValueCopyValueAtIndex(const MultiValue& values, int64_t index);
// The thumbnail as stored (PNG or JPEG); nothing when the person has none.
Data ABPersonCopyThumbnailImageData(const Record& person);

}  // namespace tk
