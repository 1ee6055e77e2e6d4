#pragma once

#include "addressbook/AddressBook.h"
#include "addressbook/MultiValue.h"
#include "addressbook/Person.h"
#include "foundation/Value.h"

#include <cstdint>
#include <memory>

// The address-book calls of the platform, as free functions over shared handles. Every call accepts a
// null handle and answers it with nothing (or 0).
namespace addressbook {

using AddressBookRef = std::shared_ptr<AddressBook>;
using RecordRef = std::shared_ptr<const Person>;
using MultiValueRef = std::shared_ptr<const MultiValue>;

// Properties read as text and properties read as labelled multi-values are distinct types, so that
// ABRecordCopyValue returns the right kind of answer for each.
enum class TextProperty { FirstName, LastName };
enum class MultiValueProperty { Phone, Email };

inline constexpr TextProperty kABPersonFirstNameProperty = TextProperty::FirstName;
inline constexpr TextProperty kABPersonLastNameProperty = TextProperty::LastName;
inline constexpr MultiValueProperty kABPersonPhoneProperty = MultiValueProperty::Phone;
inline constexpr MultiValueProperty kABPersonEmailProperty = MultiValueProperty::Email;

inline constexpr int kABPersonImageFormatThumbnail = 0;

// The user's address book from the device's file system; never null. Options and error are ignored.
AddressBookRef ABAddressBookCreateWithOptions(const void* options, void* error);

// Null when the identifier names nobody.
RecordRef ABAddressBookGetPersonWithRecordID(const AddressBookRef& book, std::int32_t recordId);

// A name as text; null when the person has none.
foundation::ValuePtr ABRecordCopyValue(const RecordRef& person, TextProperty property);
// The labelled values; null when the person has none.
MultiValueRef ABRecordCopyValue(const RecordRef& person, MultiValueProperty property);

std::int64_t ABMultiValueGetCount(const MultiValueRef& values);
// Null out of range and for a value stored without a label. Labels keep their stored text.
foundation::ValuePtr ABMultiValueCopyLabelAtIndex(const MultiValueRef& values, std::int64_t index);
// Null out of range.
foundation::ValuePtr ABMultiValueCopyValueAtIndex(const MultiValueRef& values, std::int64_t index);

// The encoded image (PNG or JPEG) of that format; null when the person has none.
std::shared_ptr<const foundation::Data> ABPersonCopyImageDataWithFormat(const RecordRef& person, int format);

}  // namespace addressbook
