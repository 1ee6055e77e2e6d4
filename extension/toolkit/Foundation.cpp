// What toolkit/Foundation.h says once for every toolkit: the numbers read from values and the order
// of a dictionary's keys, over the calls each toolkit makes of its platform.
#include "toolkit/Foundation.h"

#include "base/LeadingNumber.h"
#include "base/Numbers.h"

namespace tk {

bool boolValue(const Value& value) {
  if (isString(value)) return leadingBool(UTF8String(value));
  const NumberContents number = numberContents(value);
  if (number.isReal) return number.real == number.real && number.real != 0;
  return number.integer != 0;
}

float floatValue(const Value& value) {
  if (isString(value)) return leadingFloat(UTF8String(value));
  const NumberContents number = numberContents(value);
  return toFloat(number.isReal ? number.real : static_cast<double>(number.integer));
}

int32_t intValue(const Value& value) {
  if (isString(value)) return leadingInt32(UTF8String(value));
  const NumberContents number = numberContents(value);
  return number.isReal ? trunc32(number.real) : saturate32(number.integer);
}

int64_t integerValue(const Value& value) {
  if (isString(value)) return leadingInt64(UTF8String(value));
  const NumberContents number = numberContents(value);
  return number.isReal ? trunc64(number.real) : number.integer;
}

namespace {

bool bytesBefore(TextView a, TextView b) {
  const size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

}  // namespace

Vector<Text> sortedKeys(const Value& dictionary) {
  const Value keys = allKeys(dictionary);
  const size_t total = count(keys);
  Vector<Text> sorted;
  sorted.reserve(total);
  // Insertion into place: a dictionary here holds a person's few mail labels.
  for (size_t i = 0; i < total; ++i) {
    sorted.push_back(UTF8String(objectAtIndex(keys, i)));
    for (size_t j = sorted.size() - 1; j > 0 && bytesBefore(sorted[j], sorted[j - 1]); --j) {
      tk::swap(sorted[j], sorted[j - 1]);
    }
  }
  return sorted;
}

}  // namespace tk
