// Foundation's stand-ins. Values read from files come from the platform's property-list reader and
// are made into these objects; numbers answer through the platform's values.
#include <locale.h>
#include <string.h>
#include <stdarg.h>
#include <wctype.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "StandIns.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "foundation/Random.h"
#include "runtime/Runtime.h"

namespace {

struct Character {
  char32_t code = 0;
  size_t length = 0;  // 0: not UTF-8
};

Character firstCharacter(std::string_view text) {
  if (text.empty()) return {};
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || length > text.size()) return {};
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

void appendCharacter(std::string& text, char32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// --- the phone's reading of a number at the start of a text ---
// Foundation documents it: white space at the start is skipped (the spaces of Unicode and the tab, but
// not the line breaks), then an optional sign and the digits; boolValue is also true for a text
// starting with Y, y, T or t.

bool isFoundationSpace(char32_t code) {
  return code == ' ' || code == '\t' || code == 0xA0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) ||
         code == 0x202F || code == 0x205F || code == 0x3000;
}

std::string_view afterSpaces(std::string_view text) {
  while (!text.empty()) {
    Character first = firstCharacter(text);
    if (first.length == 0 || !isFoundationSpace(first.code)) break;
    text.remove_prefix(first.length);
  }
  return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

template <class Integer>
Integer leadingInteger(std::string_view text) {
  text = afterSpaces(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Out of range, the result is the type's limit on that side.
  long double magnitude = 0;
  for (char c : text) {
    if (!isDigit(c)) break;
    magnitude = magnitude * 10 + (c - '0');
  }
  long double value = negative ? -magnitude : magnitude;
  if (value > static_cast<long double>(std::numeric_limits<Integer>::max())) return std::numeric_limits<Integer>::max();
  if (value < static_cast<long double>(std::numeric_limits<Integer>::min())) return std::numeric_limits<Integer>::min();
  return static_cast<Integer>(value);
}

double leadingReal(std::string_view text) {
  text = afterSpaces(text);
  size_t end = 0;
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
  size_t digits = 0;
  while (end < text.size() && isDigit(text[end])) ++end, ++digits;
  if (end < text.size() && text[end] == '.') {
    ++end;
    while (end < text.size() && isDigit(text[end])) ++end, ++digits;
  }
  if (digits == 0) return 0;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    size_t exponent = end + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    if (exponent < text.size() && isDigit(text[exponent])) {
      end = exponent;
      while (end < text.size() && isDigit(text[end])) ++end;
    }
  }
  return strtod(std::string(text.substr(0, end)).c_str(), nullptr);
}

bool leadingBool(std::string_view text) {
  text = afterSpaces(text);
  if (text.empty()) return false;
  if (text[0] == 'Y' || text[0] == 'y' || text[0] == 'T' || text[0] == 't') return true;
  if (text[0] == '+' || text[0] == '-') text.remove_prefix(1);
  while (!text.empty() && text[0] == '0') text.remove_prefix(1);
  return !text.empty() && text[0] >= '1' && text[0] <= '9';
}

}  // namespace

// --- strings ---

@interface StandInString : NSString {
  std::string _stored;
}
- (instancetype)initWithText:(std::string)text;
@end

@implementation NSString
+ (id)alloc {
  // NSString is abstract: the strings made at run time are StandInStrings.
  return self == [NSString class] ? [StandInString alloc] : [super alloc];
}
+ (instancetype)stringWithText:(const std::string&)text {
  return [[StandInString alloc] initWithText:text];
}
- (instancetype)initWithUTF8String:(const char*)text {
  return [self initWithBytes:text length:strlen(text) encoding:4];
}
- (instancetype)initWithBytes:(const void*)bytes length:(NSUInteger)length encoding:(NSUInteger)encoding {
  (void)bytes;
  (void)length;
  (void)encoding;
  return nil;
}
- (std::string)stdString {
  return {};
}
- (const char*)UTF8String {
  return "";
}
- (NSUInteger)lengthOfBytesUsingEncoding:(NSUInteger)encoding {
  return encoding == 4 ? [self stdString].size() : 0;
}
- (NSString*)uppercaseString {
  static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  std::string text = [self stdString];
  std::string upper;
  std::string_view rest = text;
  while (!rest.empty()) {
    Character each = firstCharacter(rest);
    if (each.length == 0) break;
    appendCharacter(upper, static_cast<char32_t>(towupper_l(static_cast<wint_t>(each.code), utf8)));
    rest.remove_prefix(each.length);
  }
  return [NSString stringWithText:upper];
}
- (BOOL)boolValue {
  return leadingBool([self stdString]);
}
- (float)floatValue {
  return static_cast<float>(leadingReal([self stdString]));
}
- (int)intValue {
  return leadingInteger<int>([self stdString]);
}
- (NSInteger)integerValue {
  return leadingInteger<NSInteger>([self stdString]);
}
- (id)description {
  return self;
}
@end

@implementation StandInString
- (instancetype)initWithText:(std::string)text {
  _stored = std::move(text);
  return self;
}
- (instancetype)initWithBytes:(const void*)bytes length:(NSUInteger)length encoding:(NSUInteger)encoding {
  if (encoding != 4) return nil;
  std::string text(static_cast<const char*>(bytes), length);
  // Like the phone's, a string is not made of bytes that are not UTF-8.
  std::string_view rest = text;
  while (!rest.empty()) {
    Character each = firstCharacter(rest);
    if (each.length == 0) return nil;
    rest.remove_prefix(each.length);
  }
  _stored = std::move(text);
  return self;
}
- (std::string)stdString {
  return _stored;
}
- (const char*)UTF8String {
  return _stored.c_str();
}
@end

@implementation NSConstantString
- (std::string)stdString {
  return std::string(_bytes, _length);
}
- (const char*)UTF8String {
  return _bytes;
}
@end

// --- numbers, data ---

@implementation NSNumber {
  foundation::ValuePtr _value;
}
+ (instancetype)numberWithValue:(foundation::ValuePtr)value {
  NSNumber* number = [[NSNumber alloc] init];
  number->_value = std::move(value);
  return number;
}
- (foundation::ValuePtr)value {
  return _value;
}
- (BOOL)boolValue {
  return _value->boolValue();
}
- (float)floatValue {
  return _value->floatValue();
}
- (int)intValue {
  return _value->intValue();
}
- (NSInteger)integerValue {
  return _value->integerValue();
}
// The type it was made of, as the phone's numbers say it: a real is a double, a boolean a char, an
// integer a long long.
- (const char*)objCType {
  switch (_value->type()) {
    case foundation::Value::Type::Real:
      return "d";
    case foundation::Value::Type::Boolean:
      return "c";
    default:
      return "q";
  }
}
- (double)doubleValue {
  return _value->doubleValue();
}
- (long long)longLongValue {
  return _value->integerValue();
}
- (id)description {
  return [NSString stringWithText:_value->description()];
}
@end

@implementation NSData {
  std::shared_ptr<const std::vector<uint8_t>> _bytes;
}
+ (instancetype)dataWithBytes:(std::shared_ptr<const std::vector<uint8_t>>)bytes {
  NSData* data = [[NSData alloc] init];
  data->_bytes = std::move(bytes);
  return data;
}
- (std::shared_ptr<const std::vector<uint8_t>>)bytes {
  return _bytes;
}
@end

// --- collections ---

@implementation NSArray {
 @protected
  std::vector<id> _items;
}
+ (instancetype)arrayWithContentsOfFile:(NSString*)path {
  foundation::ValuePtr list = foundation::arrayWithContentsOfFile([path stdString]);
  return list ? objectOfValue(list) : nil;
}
+ (instancetype)arrayWithObjects:(std::vector<id>)objects {
  NSArray* array = [[self alloc] init];
  array->_items = std::move(objects);
  return array;
}
- (NSUInteger)count {
  return _items.size();
}
- (id)objectAtIndex:(NSUInteger)index {
  return _items.at(index);
}
@end

@implementation NSMutableArray
+ (instancetype)arrayWithCapacity:(NSUInteger)capacity {
  NSMutableArray* array = [[self alloc] init];
  array->_items.reserve(capacity);
  return array;
}
- (void)addObject:(id)object {
  _items.push_back(object);
}
@end

namespace {

bool sameKey(id a, id b) {
  if (a == b) return true;
  if ([a isKindOfClass:[NSString class]] && [b isKindOfClass:[NSString class]]) return [a stdString] == [b stdString];
  return false;
}

}  // namespace

@implementation NSDictionary {
 @protected
  std::vector<std::pair<id, id>> _entries;  // in the order they were set
}
+ (instancetype)dictionary {
  return [[self alloc] init];
}
+ (instancetype)dictionaryWithContentsOfFile:(NSString*)path {
  foundation::ValuePtr entries = foundation::dictionaryWithContentsOfFile([path stdString]);
  return entries ? objectOfValue(entries) : nil;
}
- (NSUInteger)count {
  return _entries.size();
}
- (id)objectForKey:(id)key {
  for (const auto& entry : _entries) {
    if (sameKey(entry.first, key)) return entry.second;
  }
  return nil;
}
// The phone's dictionary lists its keys in the order of its hash table, not sorted: this one in the
// order of the keys' hashes.
- (NSArray*)allKeys {
  std::vector<id> keys;
  for (const auto& entry : _entries) keys.push_back(entry.first);
  auto hashOf = [](id key) {
    return [key isKindOfClass:[NSString class]] ? std::hash<std::string>()([key stdString]) : size_t{0};
  };
  std::stable_sort(keys.begin(), keys.end(), [&](id a, id b) { return hashOf(a) < hashOf(b); });
  return [NSArray arrayWithObjects:keys];
}
@end

@implementation NSMutableDictionary
- (void)setObject:(id)object forKey:(id)key {
  for (auto& entry : _entries) {
    if (sameKey(entry.first, key)) {
      entry.second = object;
      return;
    }
  }
  _entries.emplace_back(key, object);
}
@end

id objectOfValue(const foundation::ValuePtr& value) {
  if (!value) return nil;
  if (const std::string* text = value->asString()) return [NSString stringWithText:*text];
  if (value->isNumber()) return [NSNumber numberWithValue:value];
  if (const foundation::Data* bytes = value->asData()) {
    return [NSData dataWithBytes:std::make_shared<const std::vector<uint8_t>>(*bytes)];
  }
  if (const foundation::Array* items = value->asArray()) {
    std::vector<id> objects;
    for (const foundation::ValuePtr& item : *items) objects.push_back(objectOfValue(item));
    return [NSArray arrayWithObjects:objects];
  }
  if (const foundation::DictionaryEntries* entries = value->asDictionary()) {
    NSMutableDictionary* dictionary = [NSMutableDictionary dictionary];
    for (const auto& [key, item] : *entries) {
      if (id object = objectOfValue(item)) [dictionary setObject:object forKey:[NSString stringWithText:key]];
    }
    return dictionary;
  }
  return nil;  // dates: nothing of the extension reads them
}

// --- URLs ---

@implementation NSURL {
  foundation::URLPtr _url;
}
+ (instancetype)URLWithString:(NSString*)text {
  foundation::URLPtr url = foundation::URL::URLWithString([text stdString]);
  if (!url) return nil;
  NSURL* made = [[NSURL alloc] init];
  made->_url = std::move(url);
  return made;
}
- (foundation::URLPtr)url {
  return _url;
}
@end

// --- timers ---

extern "C" void objc_msgSend(void);

namespace {

// The platform timer's target: it holds the Objective-C target until the timer fires or is stopped,
// and then sends it the selector.
class TimerTarget : public rt::Object {
 public:
  static rt::Class* staticClass() {
    static rt::Class* cls = [] {
      rt::Class* made = rt::registerClass("PhoneToolkitTimerTarget", rt::Object::staticClass());
      rt::class_addMethod<void>(made, rt::sel_registerName("fire"), &fire);
      return made;
    }();
    return cls;
  }
  __strong id target;
  SEL selector = nullptr;

 private:
  static void fire(rt::Object* self, rt::SEL) {
    auto* timerTarget = static_cast<TimerTarget*>(self);
    id target = timerTarget->target;
    timerTarget->target = nil;
    reinterpret_cast<void (*)(id, SEL)>(objc_msgSend)(target, timerTarget->selector);
  }
};

}  // namespace

@implementation NSTimer {
  std::shared_ptr<foundation::Timer> _timer;
  std::shared_ptr<TimerTarget> _target;
}
+ (NSTimer*)scheduledTimerWithTimeInterval:(NSTimeInterval)seconds
                                    target:(id)target
                                  selector:(SEL)selector
                                  userInfo:(id)userInfo
                                   repeats:(BOOL)repeats {
  (void)userInfo;
  NSTimer* timer = [[NSTimer alloc] init];
  timer->_target = rt::make<TimerTarget>();
  timer->_target->target = target;
  timer->_target->selector = selector;
  timer->_timer = foundation::Timer::scheduledTimer(seconds, timer->_target, rt::sel_registerName("fire"), nullptr, repeats);
  return timer;
}
- (void)invalidate {
  _timer->invalidate();
  _target->target = nil;
}
@end

// --- functions ---

extern "C" __attribute__((visibility("default"))) void NSLog(NSString* format, ...) {
  std::string format_text = [format stdString];
  std::string line;
  va_list arguments;
  va_start(arguments, format);
  for (size_t i = 0; i < format_text.size(); ++i) {
    if (format_text[i] == '%' && i + 1 < format_text.size() && format_text[i + 1] == '@') {
      __unsafe_unretained id object = va_arg(arguments, __unsafe_unretained id);
      line += object ? [[object description] stdString] : "(null)";
      ++i;
    } else if (format_text[i] == '%' && i + 1 < format_text.size() && format_text[i + 1] == '%') {
      line += '%';
      ++i;
    } else {
      line += format_text[i];
    }
  }
  va_end(arguments);
  foundation::NSLog(line);
}

extern "C" __attribute__((visibility("default"))) uint32_t arc4random(void) { return foundation::arc4random(); }
