#include "toolkit/Foundation.h"

#include <locale.h>
#include <wctype.h>

#include <string>
#include <string_view>

#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "foundation/Random.h"
#include "foundation/URL.h"
#include "foundation/Value.h"
#include "toolkit/standin/Bridge.h"
#include "ui/Application.h"

namespace tk {

namespace {

using standin::raw;
using standin::wrap;

const foundation::Value* valueOf(const Value& value) { return raw<const foundation::Value>(value); }

// Borrows the characters, so the view is good only while the original text lives.
std::string_view viewOf(TextView text) { return {text.data(), text.size()}; }

Text textOf(const std::string& text) { return Text(TextView(text.data(), text.size())); }

}  // namespace

Value stringWithUTF8(TextView text) { return wrap<Value>(foundation::Value::string(std::string(viewOf(text)))); }

bool isString(const Value& value) { return value && valueOf(value)->isString(); }

Text UTF8String(const Value& string) {
  // A value of another type gives no string and so ends as empty text; use description for a
  // readable form of such values.
  const std::string* text = string ? valueOf(string)->asString() : nullptr;
  return text ? textOf(*text) : Text();
}

// The one reader here that gives visible text for an empty Value.
Text description(const Value& value) { return value ? textOf(valueOf(value)->description()) : Text("(null)"); }

NumberContents numberContents(const Value& value) {
  const foundation::Value* number = valueOf(value);
  if (!number || !number->isNumber()) return {};
  if (number->type() == foundation::Value::Type::Real) return {true, true, 0, number->doubleValue()};
  return {true, false, number->integerValue(), 0};
}

size_t count(const Value& value) { return value ? valueOf(value)->count() : 0; }

bool isArray(const Value& value) { return value && valueOf(value)->isArray(); }

Value objectAtIndex(const Value& array, size_t index) {
  const foundation::Array* items = array ? valueOf(array)->asArray() : nullptr;
  // An index past the end gives an empty Value: with 3 items, index 3 already does.
  if (!items || index >= items->size()) return Value();
  return wrap<Value>((*items)[index]);
}

Value objectForKey(const Value& dictionary, TextView key) {
  return dictionary ? wrap<Value>(valueOf(dictionary)->objectForKey(viewOf(key))) : Value();
}

Value objectForKey(const Value& dictionary, const Value& key) {
  // Only string keys can match; an empty or non-string key finds nothing.
  const std::string* text = key ? valueOf(key)->asString() : nullptr;
  return text ? objectForKey(dictionary, TextView(text->data(), text->size())) : Value();
}

// The stand-in's dictionaries keep their entries sorted by key.
Value allKeys(const Value& dictionary) {
  const foundation::DictionaryEntries* entries = dictionary ? valueOf(dictionary)->asDictionary() : nullptr;
  // A value that is not a dictionary gives an empty Value, while an empty dictionary gives an
  // array with no items.
  if (!entries) return Value();
  foundation::Array keys;
  keys.reserve(entries->size());
  // Each key becomes a new string value, in the order of the entries.
  for (const auto& [key, object] : *entries) keys.push_back(foundation::Value::string(key));
  return wrap<Value>(foundation::Value::array(std::move(keys)));
}

Value dictionaryWithEntries(Span<const DictionaryEntry> entries) {
  foundation::DictionaryEntries made;
  made.reserve(entries.size());
  for (const DictionaryEntry& entry : entries) {
    // A dictionary holds no nil.
    if (!entry.object) continue;
    made.emplace_back(std::string(viewOf(entry.key)), standin::shared<const foundation::Value>(entry.object));
  }
  return wrap<Value>(foundation::Value::dictionaryWithEntries(std::move(made)));
}

Value dictionaryWithContentsOfFile(const char* path) {
  return wrap<Value>(foundation::dictionaryWithContentsOfFile(path));
}

Value arrayWithContentsOfFile(const char* path) { return wrap<Value>(foundation::arrayWithContentsOfFile(path)); }

void NSLog(const char* line) { foundation::NSLog(line); }

void openURLWithString(TextView text) {
  ui::Application::shared().openURL(foundation::URL::URLWithString(viewOf(text)));
}

uint32_t arc4random() { return foundation::arc4random(); }

char32_t upperCaseCharacter(char32_t code) {
  // ASCII is settled without the locale: 'a' (0x61) less 0x20 gives 'A' (0x41).
  if (code < 0x80) return (code >= 'a' && code <= 'z') ? code - ('a' - 'A') : code;
  // Made on the first non-ASCII character and kept for later calls. Naming the locale makes the
  // result independent of the process's current one; é (U+00E9) becomes É (U+00C9).
  static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  // Without the locale, non-ASCII characters stay as they are.
  if (!utf8) return code;
  auto upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(code), utf8));
  return upper == 0 ? code : upper;
}

}  // namespace tk
