#pragma once

// Foundation's objects as the extension uses them: strings, numbers, arrays, dictionaries and data
// read from property lists or made here; the system log, URL opening and the random source.
#include <stddef.h>
#include <stdint.h>

#include "toolkit/Ref.h"
#include "toolkit/Span.h"
#include "toolkit/Text.h"

namespace tk {

// A property-list object: a string, a number (integer, real or boolean), a date, data, an array or a
// dictionary (NSString, NSNumber, NSDate, NSData, NSArray, NSDictionary).
class Value : public Ref {
 public:
  Value() = default;
  explicit Value(Ref ref) : Ref(static_cast<Ref&&>(ref)) {}
};

// Raw bytes (NSData) as the address book hands out a picture.
class Data : public Ref {
 public:
  Data() = default;
  explicit Data(Ref ref) : Ref(static_cast<Ref&&>(ref)) {}
};

// --- strings ---
Value stringWithUTF8(TextView text);
bool isString(const Value& value);
// The text of a string; empty for any other value and for nothing.
Text UTF8String(const Value& string);
// The "%@" text form of any value; "(null)" for nothing.
Text description(const Value& value);

// --- numbers: a string's leading number (white space skipped, optional sign, digits; none gives 0;
// out of range saturates), a number converted; other values and nothing give 0 / false ---
bool boolValue(const Value& value);
float floatValue(const Value& value);
int32_t intValue(const Value& value);
int64_t integerValue(const Value& value);
// The same reading of a text's leading number, saturating at the 32-bit bounds (NSString intValue).
int32_t intValue(TextView text);

// --- arrays and dictionaries ---
// Elements of an array or entries of a dictionary; 0 for other values and for nothing.
size_t count(const Value& value);
bool isArray(const Value& value);
// Nothing when out of range or not an array.
Value objectAtIndex(const Value& array, size_t index);
// Nothing when absent or not a dictionary; a key is a string.
Value objectForKey(const Value& dictionary, TextView key);
Value objectForKey(const Value& dictionary, const Value& key);
// The dictionary's keys (an array of strings) in the dictionary's own order; nothing for a
// non-dictionary.
Value allKeys(const Value& dictionary);
// A dictionary of the entries; of a key given more than once the last object is kept.
struct DictionaryEntry {
  Text key;
  Value object;
};
Value dictionaryWithEntries(Span<const DictionaryEntry> entries);

// --- property-list files: nothing when the file is missing, unreadable or of the other root type ---
Value dictionaryWithContentsOfFile(const char* path);
Value arrayWithContentsOfFile(const char* path);

// --- the system ---
// Writes one line to the system log.
void NSLog(const char* line);
// Hands a URL text to the platform's URL parser (URLWithString:) and opens what it gives with the shared
// application's openURL:; nothing opens for text the parser rejects, and the result is not looked at.
void openURLWithString(TextView text);
// 32 bits of the random source (arc4random).
uint32_t arc4random();
// The upper-case form of one character where the platform knows one, else the character itself.
char32_t upperCaseCharacter(char32_t code);

}  // namespace tk
