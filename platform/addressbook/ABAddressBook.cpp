/*
 * Forwards the platform's address-book calls to AddressBook and wraps the answers in shared
 * handles. A record keeps its book, so phone numbers, emails and images are looked up through it
 * when asked for, while the names are read once, when the record is made.
 */
#include "addressbook/ABAddressBook.h"

namespace addressbook {

namespace {

// Maps the typed property to the number stored in the database; -1 answers a value outside the
// enumeration.
int storedProperty(MultiValueProperty property) {
  switch (property) {
    case MultiValueProperty::Phone:
      return kPhoneMultiValueProperty;
    case MultiValueProperty::Email:
      return kEmailMultiValueProperty;
  }
  return -1;
}

// With two values, indexes 0 and 1 pass, while -1 and 2 give null. The pointer leads into the
// multi-value and lasts only as long as that does.
const AddressBook::LabelledValue* entryAt(const MultiValueRef& values, std::int64_t index) {
  if (!values || index < 0 || static_cast<std::uint64_t>(index) >= values->count()) return nullptr;
  return &values->at(static_cast<std::size_t>(index));
}

}  // namespace

AddressBookRef ABAddressBookCreateWithOptions(const void*, void*) { return AddressBook::openDeviceBook(); }

RecordRef ABAddressBookGetPersonWithRecordID(const AddressBookRef& book, std::int32_t recordId) {
  if (!book) return nullptr;
  auto names = book->person(recordId);
  if (!names) return nullptr;
  // The record shares ownership of the book, so it stays usable after the caller drops its own
  // handle.
  return std::make_shared<const Person>(book, recordId, std::move(*names));
}

foundation::ValuePtr ABRecordCopyValue(const RecordRef& person, TextProperty property) {
  if (!person) return nullptr;
  switch (property) {
    case TextProperty::FirstName:
      return person->firstName();
    case TextProperty::LastName:
      return person->lastName();
  }
  return nullptr;
}

MultiValueRef ABRecordCopyValue(const RecordRef& person, MultiValueProperty property) {
  if (!person) return nullptr;
  auto values = person->book()->multiValues(person->recordId(), storedProperty(property));
  // No values becomes a null handle, for which ABMultiValueGetCount answers 0.
  if (values.empty()) return nullptr;
  return std::make_shared<const MultiValue>(std::move(values));
}

std::int64_t ABMultiValueGetCount(const MultiValueRef& values) {
  if (!values) return 0;
  return static_cast<std::int64_t>(values->count());
}

foundation::ValuePtr ABMultiValueCopyLabelAtIndex(const MultiValueRef& values, std::int64_t index) {
  const auto* entry = entryAt(values, index);
  return entry ? entry->label : nullptr;
}

foundation::ValuePtr ABMultiValueCopyValueAtIndex(const MultiValueRef& values, std::int64_t index) {
  const auto* entry = entryAt(values, index);
  return entry ? entry->value : nullptr;
}

std::shared_ptr<const foundation::Data> ABPersonCopyImageDataWithFormat(const RecordRef& person, int format) {
  if (!person) return nullptr;
  return person->book()->imageData(person->recordId(), format);
}

}  // namespace addressbook
