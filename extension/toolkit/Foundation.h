#pragma once

// Foundation's objects as the extension uses them: strings, numbers, arrays, dictionaries and data
// read from property lists or made here; the system log, URL opening and the random source.
#include <stddef.h>
#include <stdint.h>

#include "base/Ref.h"
#include "base/Span.h"
#include "base/Text.h"
#include "base/Vector.h"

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

// --- numbers ---
// What a number holds: an integer (a boolean as 0 or 1) or a real. isNumber is false for every other
// value and for nothing.
struct NumberContents {
  bool isNumber = false;
  bool isReal = false;
  int64_t integer = 0;
  double real = 0;
};
NumberContents numberContents(const Value& value);

// A string's leading number (read as base/LeadingNumber.h says) or a number converted, saturating when
// out of range (a real truncated toward zero); every other value and nothing give 0 or false. Written
// once (toolkit/Foundation.cpp) over isString, UTF8String and numberContents.
bool boolValue(const Value& value);
float floatValue(const Value& value);
int32_t intValue(const Value& value);
int64_t integerValue(const Value& value);

// --- arrays and dictionaries ---
// Elements of an array or entries of a dictionary; 0 for other values and for nothing.
size_t count(const Value& value);
bool isArray(const Value& value);
// Nothing when out of range or not an array.
Value objectAtIndex(const Value& array, size_t index);
// Nothing when absent or not a dictionary; a key is a string.
Value objectForKey(const Value& dictionary, TextView key);
Value objectForKey(const Value& dictionary, const Value& key);
// The dictionary's keys (an array of strings) in the dictionary's own order, which differs by platform;
// nothing for a non-dictionary.
Value allKeys(const Value& dictionary);
// The texts of the dictionary's keys sorted by their UTF-8 bytes, the same order on every toolkit; empty
// for a non-dictionary. Written once (toolkit/Foundation.cpp) over allKeys.
Vector<Text> sortedKeys(const Value& dictionary);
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
