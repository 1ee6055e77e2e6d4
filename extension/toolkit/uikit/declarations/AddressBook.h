#pragma once

// What the extension calls of the AddressBook framework's C interface. Every Create or Copy call hands
// out a +1 CoreFoundation object that the caller releases; Get calls lend one.
// Built with the phone's SDK (TAPDECK_PHONE_SDK), phone.sh includes its headers ahead of each file instead.
#ifndef TAPDECK_WITH_SDK

#include "toolkit/uikit/declarations/CoreFoundation.h"

typedef CFTypeRef ABAddressBookRef;
typedef CFTypeRef ABRecordRef;
typedef CFTypeRef ABMultiValueRef;
typedef int32_t ABRecordID;
typedef int32_t ABPropertyID;
typedef int ABPersonImageFormat;

enum : ABPersonImageFormat { kABPersonImageFormatThumbnail = 0 };

extern "C" {

// The properties are variables the framework fills when it loads, not constants.
extern const ABPropertyID kABPersonFirstNameProperty;
extern const ABPropertyID kABPersonLastNameProperty;
extern const ABPropertyID kABPersonEmailProperty;

ABAddressBookRef ABAddressBookCreateWithOptions(CFDictionaryRef options, CFErrorRef* error);
ABRecordRef ABAddressBookGetPersonWithRecordID(ABAddressBookRef addressBook, ABRecordID recordID);
CFTypeRef ABRecordCopyValue(ABRecordRef record, ABPropertyID property);
CFIndex ABMultiValueGetCount(ABMultiValueRef multiValue);
CFTypeRef ABMultiValueCopyValueAtIndex(ABMultiValueRef multiValue, CFIndex index);
CFStringRef ABMultiValueCopyLabelAtIndex(ABMultiValueRef multiValue, CFIndex index);
CFDataRef ABPersonCopyImageDataWithFormat(ABRecordRef person, ABPersonImageFormat format);

}  // extern "C"

#endif  // TAPDECK_WITH_SDK
