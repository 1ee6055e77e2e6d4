#include "toolkit/AddressBook.h"

#include "toolkit/uikit/Bridge.h"
#include "toolkit/uikit/declarations/AddressBook.h"

namespace tk {

using uikit::adopt;

namespace {

CFTypeRef handle(const Ref& ref) { return ref.object(); }

// The address book's Get calls lend their result: the reference counts it for itself.
Ref borrowed(CFTypeRef object) {
  if (object) CFRetain(object);
  return adopt(object);
}

bool hasIndex(const MultiValue& values, int64_t index) {
  return values && index >= 0 && index < ::ABMultiValueGetCount(handle(values));
}

}  // namespace

AddressBook ABAddressBookCreateWithOptions() { return AddressBook(adopt(::ABAddressBookCreateWithOptions(nullptr, nullptr))); }

Record ABAddressBookGetPersonWithRecordID(const AddressBook& book, int32_t recordId) {
  if (!book) return {};
  return Record(borrowed(::ABAddressBookGetPersonWithRecordID(handle(book), recordId)));
}

Value ABRecordCopyValue(const Record& person, PersonTextProperty property) {
  if (!person) return {};
  ABPropertyID field = property == PersonTextProperty::FirstName ? kABPersonFirstNameProperty : kABPersonLastNameProperty;
  return Value(adopt(::ABRecordCopyValue(handle(person), field)));
}

MultiValue ABRecordCopyEmailAddresses(const Record& person) {
  if (!person) return {};
  return MultiValue(adopt(::ABRecordCopyValue(handle(person), kABPersonEmailProperty)));
}

int64_t ABMultiValueGetCount(const MultiValue& values) { return values ? ::ABMultiValueGetCount(handle(values)) : 0; }

Value ABMultiValueCopyLabelAtIndex(const MultiValue& values, int64_t index) {
  if (!hasIndex(values, index)) return {};
  return Value(adopt(::ABMultiValueCopyLabelAtIndex(handle(values), index)));
}

Value ABMultiValueCopyValueAtIndex(const MultiValue& values, int64_t index) {
  if (!hasIndex(values, index)) return {};
  return Value(adopt(::ABMultiValueCopyValueAtIndex(handle(values), index)));
}

Data ABPersonCopyThumbnailImageData(const Record& person) {
  if (!person) return {};
  return Data(adopt(::ABPersonCopyImageDataWithFormat(handle(person), kABPersonImageFormatThumbnail)));
}

}  // namespace tk
