// The address book's C functions over the platform's address book. Its objects are Objective-C
// objects here, so that CFRetain and CFRelease count them as they count the rest.
#include <map>

#include "StandIns.h"

@interface ABAddressBookStandIn : NSObject
@end
@interface ABRecordStandIn : NSObject
@end
@interface ABMultiValueStandIn : NSObject
@end

@implementation ABRecordStandIn {
 @public
  addressbook::RecordRef _person;
}
@end

@implementation ABMultiValueStandIn {
 @public
  addressbook::MultiValueRef _values;
}
@end

@implementation ABAddressBookStandIn {
 @public
  addressbook::AddressBookRef _book;
  std::map<int32_t, ABRecordStandIn*> _people;  // the records the book lends, kept with it
}
@end

namespace {

enum : int32_t { kFirstName = 0, kLastName = 1, kEmail = 4 };

// A +1 count handed to the caller, who releases it with CFRelease.
const void* handedOver(id object) { return (__bridge_retained const void*)object; }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) extern const int32_t kABPersonFirstNameProperty = kFirstName;
__attribute__((visibility("default"))) extern const int32_t kABPersonLastNameProperty = kLastName;
__attribute__((visibility("default"))) extern const int32_t kABPersonEmailProperty = kEmail;

__attribute__((visibility("default"))) const void* ABAddressBookCreateWithOptions(const void* options, void* error) {
  addressbook::AddressBookRef book = addressbook::ABAddressBookCreateWithOptions(options, error);
  if (!book) return nullptr;
  ABAddressBookStandIn* made = [[ABAddressBookStandIn alloc] init];
  made->_book = std::move(book);
  return handedOver(made);
}

__attribute__((visibility("default"))) const void* ABAddressBookGetPersonWithRecordID(const void* book, int32_t recordId) {
  ABAddressBookStandIn* addressBook = (__bridge ABAddressBookStandIn*)book;
  auto known = addressBook->_people.find(recordId);
  if (known != addressBook->_people.end()) return (__bridge const void*)known->second;
  addressbook::RecordRef person = addressbook::ABAddressBookGetPersonWithRecordID(addressBook->_book, recordId);
  if (!person) return nullptr;
  ABRecordStandIn* record = [[ABRecordStandIn alloc] init];
  record->_person = std::move(person);
  addressBook->_people[recordId] = record;
  return (__bridge const void*)record;
}

__attribute__((visibility("default"))) const void* ABRecordCopyValue(const void* record, int32_t property) {
  const addressbook::RecordRef& person = ((__bridge ABRecordStandIn*)record)->_person;
  if (property == kEmail) {
    addressbook::MultiValueRef values = addressbook::ABRecordCopyValue(person, addressbook::kABPersonEmailProperty);
    if (!values) return nullptr;
    ABMultiValueStandIn* made = [[ABMultiValueStandIn alloc] init];
    made->_values = std::move(values);
    return handedOver(made);
  }
  if (property != kFirstName && property != kLastName) return nullptr;
  addressbook::TextProperty name =
      property == kFirstName ? addressbook::kABPersonFirstNameProperty : addressbook::kABPersonLastNameProperty;
  id text = objectOfValue(addressbook::ABRecordCopyValue(person, name));
  return text ? handedOver(text) : nullptr;
}

__attribute__((visibility("default"))) long ABMultiValueGetCount(const void* values) {
  return addressbook::ABMultiValueGetCount(((__bridge ABMultiValueStandIn*)values)->_values);
}

__attribute__((visibility("default"))) const void* ABMultiValueCopyValueAtIndex(const void* values, long index) {
  id value = objectOfValue(addressbook::ABMultiValueCopyValueAtIndex(((__bridge ABMultiValueStandIn*)values)->_values, index));
  return value ? handedOver(value) : nullptr;
}

__attribute__((visibility("default"))) const void* ABMultiValueCopyLabelAtIndex(const void* values, long index) {
  id label = objectOfValue(addressbook::ABMultiValueCopyLabelAtIndex(((__bridge ABMultiValueStandIn*)values)->_values, index));
  return label ? handedOver(label) : nullptr;
}

__attribute__((visibility("default"))) const void* ABPersonCopyImageDataWithFormat(const void* record, int format) {
  std::shared_ptr<const foundation::Data> bytes =
      addressbook::ABPersonCopyImageDataWithFormat(((__bridge ABRecordStandIn*)record)->_person, format);
  return bytes ? handedOver([NSData dataWithBytes:bytes]) : nullptr;
}

}  // extern "C"
