#include "toolkit/Foundation.h"

#include "base/Utf8.h"
#include "toolkit/uikit/Bridge.h"
#include "toolkit/uikit/declarations/System.h"

namespace tk {

using uikit::counted;
using uikit::object;

namespace {

bool isKind(id value, const char* className) {
  return value && [value isKindOfClass:uikit::foundationClass(className)];
}

Text textOf(NSString* string) {
  if (!string) return {};
  const char* bytes = [string UTF8String];
  if (!bytes) return {};
  return Text(TextView(bytes, [string lengthOfBytesUsingEncoding:NSUTF8StringEncoding]));
}

}  // namespace

Value stringWithUTF8(TextView text) { return Value(counted(uikit::string(text))); }

bool isString(const Value& value) { return isKind(object(value), "NSString"); }

Text UTF8String(const Value& string) {
  id value = object(string);
  return isKind(value, "NSString") ? textOf(value) : Text();
}

Text description(const Value& value) {
  id described = object(value);
  return described ? textOf([described description]) : Text("(null)");
}

// What the number holds, by the type it was made of: a float or a double is a real, any other (the
// integers, and char for a boolean) an integer.
NumberContents numberContents(const Value& value) {
  id number = object(value);
  if (!isKind(number, "NSNumber")) return {};
  const char* type = [(NSNumber*)number objCType];
  if (type && (type[0] == 'd' || type[0] == 'f')) return {true, true, 0, [(NSNumber*)number doubleValue]};
  return {true, false, [(NSNumber*)number longLongValue], 0};
}

size_t count(const Value& value) {
  id collection = object(value);
  if (isKind(collection, "NSArray")) return [(NSArray*)collection count];
  if (isKind(collection, "NSDictionary")) return [(NSDictionary*)collection count];
  return 0;
}

bool isArray(const Value& value) { return isKind(object(value), "NSArray"); }

Value objectAtIndex(const Value& array, size_t index) {
  id items = object(array);
  if (!isKind(items, "NSArray") || index >= [(NSArray*)items count]) return {};
  return Value(counted([(NSArray*)items objectAtIndex:index]));
}

Value objectForKey(const Value& dictionary, TextView key) {
  NSString* name = uikit::string(key);
  if (!name) return {};
  return objectForKey(dictionary, Value(counted(name)));
}

Value objectForKey(const Value& dictionary, const Value& key) {
  id entries = object(dictionary);
  id name = object(key);
  if (!isKind(entries, "NSDictionary") || !name) return {};
  return Value(counted([(NSDictionary*)entries objectForKey:name]));
}

Value allKeys(const Value& dictionary) {
  id entries = object(dictionary);
  if (!isKind(entries, "NSDictionary")) return {};
  return Value(counted([(NSDictionary*)entries allKeys]));
}

Value dictionaryWithEntries(Span<const DictionaryEntry> entries) {
  NSMutableDictionary* made = [uikit::foundationClass("NSMutableDictionary") dictionary];
  for (const DictionaryEntry& entry : entries) {
    NSString* key = uikit::string(entry.key);
    id value = object(entry.object);
    // An entry without a key or an object is left out: a dictionary holds neither nil.
    if (key && value) [made setObject:value forKey:key];
  }
  return Value(counted(made));
}

Value dictionaryWithContentsOfFile(const char* path) {
  NSString* file = uikit::string(path);
  if (!file) return {};
  return Value(counted([uikit::foundationClass("NSDictionary") dictionaryWithContentsOfFile:file]));
}

Value arrayWithContentsOfFile(const char* path) {
  NSString* file = uikit::string(path);
  if (!file) return {};
  return Value(counted([uikit::foundationClass("NSArray") arrayWithContentsOfFile:file]));
}

void NSLog(const char* line) {
  NSString* text = uikit::string(line);
  if (text) ::NSLog(@"%@", text);
}

void openURLWithString(TextView text) {
  NSString* address = uikit::string(text);
  if (!address) return;
  NSURL* url = [uikit::foundationClass("NSURL") URLWithString:address];
  if (url) [[UIApplication sharedApplication] openURL:url];
}

uint32_t arc4random() { return ::arc4random(); }

char32_t upperCaseCharacter(char32_t code) {
  Text one;
  appendUtf8(one, code);
  Text upper = textOf([uikit::string(one) uppercaseString]);
  if (upper.empty()) return code;
  // Only a one-character answer replaces the character (ß, for one, becomes "SS").
  Utf8Character first = decodeUtf8(upper);
  return first.valid && first.length == upper.size() ? first.code : code;
}

}  // namespace tk
