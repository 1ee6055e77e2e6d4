#include "toolkit/AddressBook.h"

#include "addressbook/ABAddressBook.h"
#include "toolkit/standin/Bridge.h"

namespace tk {

namespace {

using standin::shared;
using standin::wrap;

// The shared owner shares the keeper's ownership, so the person stays alive for the whole call.
addressbook::RecordRef personOf(const Record& person) { return shared<const addressbook::Person>(person); }
addressbook::MultiValueRef valuesOf(const MultiValue& values) {
  return shared<const addressbook::MultiValue>(values);
}

}  // namespace

AddressBook ABAddressBookCreateWithOptions() {
  // Neither options nor a place for an error is given.
  return wrap<AddressBook>(addressbook::ABAddressBookCreateWithOptions(nullptr, nullptr));
}

Record ABAddressBookGetPersonWithRecordID(const AddressBook& book, int32_t recordId) {
  return wrap<Record>(
      addressbook::ABAddressBookGetPersonWithRecordID(shared<addressbook::AddressBook>(book), recordId));
}

Value ABRecordCopyValue(const Record& person, PersonTextProperty property) {
  // The enum keeps callers to the text properties; a value other than FirstName reads the last
  // name.
  return wrap<Value>(addressbook::ABRecordCopyValue(personOf(person), property == PersonTextProperty::FirstName
                                                                         ? addressbook::kABPersonFirstNameProperty
                                                                         : addressbook::kABPersonLastNameProperty));
}

MultiValue ABRecordCopyEmailAddresses(const Record& person) {
  return wrap<MultiValue>(addressbook::ABRecordCopyValue(personOf(person), addressbook::kABPersonEmailProperty));
}

int64_t ABMultiValueGetCount(const MultiValue& values) { return addressbook::ABMultiValueGetCount(valuesOf(values)); }

// The index is passed on as it is; callers keep it from 0 to ABMultiValueGetCount minus 1.
Value ABMultiValueCopyLabelAtIndex(const MultiValue& values, int64_t index) {
  return wrap<Value>(addressbook::ABMultiValueCopyLabelAtIndex(valuesOf(values), index));
}

Value ABMultiValueCopyValueAtIndex(const MultiValue& values, int64_t index) {
  return wrap<Value>(addressbook::ABMultiValueCopyValueAtIndex(valuesOf(values), index));
}

Data ABPersonCopyThumbnailImageData(const Record& person) {
  // Asks for the thumbnail format by name, as the underlying call serves more than one image
  // format.
  return wrap<Data>(
      addressbook::ABPersonCopyImageDataWithFormat(personOf(person), addressbook::kABPersonImageFormatThumbnail));
}

}  // namespace tk
