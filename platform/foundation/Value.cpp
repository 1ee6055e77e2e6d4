/*
 * Builds, reads, prints and compares property-list values. The number readings pick a conversion
 * by the stored type and send text to the text-number readers. Printing and comparison recurse
 * through arrays and dictionaries, allowing for null elements. Dictionary entries must stand in
 * ascending key order without duplicates: lookup is a binary search, and comparison walks two
 * dictionaries side by side.
 */
#include "foundation/Value.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

#include "foundation/Numbers.h"
#include "foundation/TextNumbers.h"

namespace foundation {

namespace {

// Joins several lambdas into one callable for std::visit. A handler that names the stored type
// exactly wins over a generic const auto& one, which therefore catches only the types left over.
template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Clamps before narrowing: 3000000000 becomes 2147483647 instead of wrapping to a negative number.
std::int32_t saturate32(std::int64_t number) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(number, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The shortest form of at most 16 significant digits that reads back as the same number, or the
// 16-digit form when none does.
std::string formatReal(double number) {
  constexpr int kMaxDigits = 16;
  char text[40];
  // 0.1 stops at one digit. The sum 0.1 + 0.2 needs 17 digits to read back, so it falls through to
  // the 16-digit form and prints as 0.3. NaN never equals what was read back and falls through
  // too.
  for (int digits = 1; digits < kMaxDigits; ++digits) {
    int length = std::snprintf(text, sizeof text, "%.*g", digits, number);
    double readBack = 0;
    auto result = std::from_chars(text, text + length, readBack);
    if (result.ec == std::errc() && readBack == number) return text;
  }
  std::snprintf(text, sizeof text, "%.*g", kMaxDigits, number);
  return text;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
  // Counts from a 1 March, so that a leap day comes last in its year. Day 0 becomes 719468, which
  // is era 4 and day 135080 of it, then year 369 and day 306, and ends as 1970-01-01.
  days += 719468;
  // Rounds down for negative days, where plain division would round toward zero; dayOfEra thus
  // stays within 0 to 146096.
  std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  // Index 0 is March; 10 and 11 are January and February, which belong to the next calendar year,
  // hence the 1 added below.
  month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

std::string formatDate(Date when) {
  constexpr double kReferenceToUnix = 978307200;
  // Far beyond any real date; keeps the arithmetic below in range.
  constexpr double kBound = 1e15;
  double seconds = when.secondsSinceReference;
  // Clamping would let NaN through, and converting NaN to an integer is undefined.
  if (std::isnan(seconds)) seconds = 0;
  // Rounding down puts a time half a second before a full second into the second it lies in,
  // before 1970 as well.
  seconds = std::floor(std::clamp(seconds + kReferenceToUnix, -kBound, kBound));
  auto unixSeconds = static_cast<std::int64_t>(seconds);
  std::int64_t days = unixSeconds / 86400;
  std::int64_t secondOfDay = unixSeconds % 86400;
  // Division rounds toward zero, so times before 1970 leave a negative remainder. Unix second -1
  // gives day 0 and second -1, corrected to day -1 and second 86399: 1969-12-31 23:59:59.
  if (secondOfDay < 0) {
    secondOfDay += 86400;
    --days;
  }
  std::int64_t year = 0;
  unsigned month = 0;
  unsigned day = 0;
  civilFromDays(days, year, month, day);
  char text[64];
  std::snprintf(text, sizeof text, "%04" PRId64 "-%02u-%02u %02d:%02d:%02d +0000", year, month, day,
                static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                static_cast<int>(secondOfDay % 60));
  return text;
}

void appendHex(std::string& out, const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < count; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0xF];
  }
}

std::string formatData(const Data& bytes) {
  // Long data shows its first and last bytes only.
  constexpr std::size_t kShownInFull = 24;
  constexpr std::size_t kHead = 8;
  constexpr std::size_t kTail = 4;
  std::string out = "{length = " + std::to_string(bytes.size()) + ", bytes = 0x";
  if (bytes.size() <= kShownInFull) {
    appendHex(out, bytes.data(), bytes.size());
  } else {
    // There are at least 25 bytes here, so the 8 from the front and the 4 from the back cannot
    // overlap.
    appendHex(out, bytes.data(), kHead);
    out += " ... ";
    appendHex(out, bytes.data() + bytes.size() - kTail, kTail);
  }
  out += '}';
  return out;
}

// Text inside a collection is quoted unless it is a plain word.
std::string quotedIfNeeded(const std::string& text) {
  auto isPlain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
  };
  // Empty text is quoted as well, or nothing would show where it stands.
  if (!text.empty() && std::all_of(text.begin(), text.end(), isPlain)) return text;
  std::string out = "\"";
  // Only quotes, backslashes, newlines and tabs are escaped; other bytes, including those of UTF-8
  // sequences, pass through unchanged.
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

void appendIndent(std::string& out, int indent) {
  out.append(static_cast<std::size_t>(indent) * 4, ' ');
}

// Appends to out with no indent before the opening bracket, as the caller has already placed it.
// indent is the level of the closing bracket, and contents go one level deeper. nested matters
// only for text, which is quoted inside a collection and bare on its own.
void appendDescription(std::string& out, const Value* value, int indent, bool nested) {
  if (!value) {
    out += "(null)";
    return;
  }
  if (const std::string* text = value->asString()) {
    out += nested ? quotedIfNeeded(*text) : *text;
    return;
  }
  if (const Array* items = value->asArray()) {
    out += "(\n";
    for (std::size_t i = 0; i < items->size(); ++i) {
      appendIndent(out, indent + 1);
      appendDescription(out, (*items)[i].get(), indent + 1, true);
      // Commas stand between elements, with none after the last; dictionary entries below each end
      // in a semicolon.
      if (i + 1 < items->size()) out += ',';
      out += '\n';
    }
    appendIndent(out, indent);
    out += ')';
    return;
  }
  if (const DictionaryEntries* entries = value->asDictionary()) {
    out += "{\n";
    for (const auto& [key, item] : *entries) {
      appendIndent(out, indent + 1);
      out += quotedIfNeeded(key);
      out += " = ";
      appendDescription(out, item.get(), indent + 1, true);
      out += ";\n";
    }
    appendIndent(out, indent);
    out += '}';
    return;
  }
  // Arrays and dictionaries must have been handled above: description() sends them back here, so
  // one reaching this line would recurse without end.
  out += value->description();
}

}  // namespace

ValuePtr Value::string(std::string text) {
  return make(std::move(text));
}
ValuePtr Value::integer(std::int64_t number) {
  // Small integers are made once and shared, as the platform's small numbers are never allocated.
  constexpr std::int64_t kSmallest = -128;
  constexpr std::int64_t kLargest = 127;
  // Allocated and never destroyed, so the shared values stay usable while other static objects are
  // torn down. Slot 0 holds -128 and slot 255 holds 127; the number 5 is in slot 133.
  static const auto& small = *new std::array<ValuePtr, kLargest - kSmallest + 1>([] {
    std::array<ValuePtr, kLargest - kSmallest + 1> made;
    for (std::int64_t n = kSmallest; n <= kLargest; ++n) made[static_cast<std::size_t>(n - kSmallest)] = make(n);
    return made;
  }());
  if (number >= kSmallest && number <= kLargest) return small[static_cast<std::size_t>(number - kSmallest)];
  return make(number);
}
ValuePtr Value::real(double number) {
  return make(number);
}
ValuePtr Value::boolean(bool flag) {
  // Two shared values, false in slot 0 and true in slot 1, kept for the life of the process.
  static const auto& both = *new std::array<ValuePtr, 2>{make(false), make(true)};
  return both[flag ? 1 : 0];
}
ValuePtr Value::date(Date when) {
  return make(when);
}
ValuePtr Value::data(Data bytes) {
  return make(std::move(bytes));
}
ValuePtr Value::array(Array items) {
  return make(std::move(items));
}
// Entries are copied in the order Dictionary iterates them, without sorting; objectForKey needs
// that order to be ascending by key.
ValuePtr Value::dictionary(const Dictionary& entries) {
  return make(DictionaryEntries(entries.begin(), entries.end()));
}

// Accepts entries in any order and with repeated keys. Input that is already strictly ascending
// costs one pass and is stored as it is.
ValuePtr Value::dictionaryWithEntries(DictionaryEntries entries) {
  auto byKey = [](const DictionaryEntry& a, const DictionaryEntry& b) { return a.first < b.first; };
  // True for equal neighbours as well as for those out of order, so a duplicate also triggers the
  // clean-up.
  auto notAscending = [](const DictionaryEntry& a, const DictionaryEntry& b) { return !(a.first < b.first); };
  if (std::adjacent_find(entries.begin(), entries.end(), notAscending) != entries.end()) {
    // The sort must be stable: it leaves equal keys in the order given, so the end of a run is the
    // latest entry.
    std::stable_sort(entries.begin(), entries.end(), byKey);
    // Of each run of equal keys, the last entry stays, in the place of the first.
    auto kept = entries.begin();
    // Given b=1, a=2, b=3, sorting makes a=2, b=1, b=3; the run of b ends at b=3, which moves over
    // b=1, and the leftover slot is erased. kept never passes run, so no unread entry is
    // overwritten.
    for (auto run = entries.begin(); run != entries.end();) {
      auto last = std::prev(std::upper_bound(run, entries.end(), *run, byKey));
      if (kept != last) *kept = std::move(*last);
      ++kept;
      run = std::next(last);
    }
    entries.erase(kept, entries.end());
  }
  return make(std::move(entries));
}

// Null for a value that is not a dictionary and for a missing key; a key stored with a null value
// looks the same to the caller.
ValuePtr Value::objectForKey(std::string_view key) const {
  const DictionaryEntries* entries = asDictionary();
  if (!entries) return nullptr;
  auto found = std::lower_bound(entries->begin(), entries->end(), key,
                                [](const DictionaryEntry& entry, std::string_view k) { return entry.first < k; });
  // The search stops at the first key not less than the one sought, which may be a larger key.
  if (found == entries->end() || found->first != key) return nullptr;
  return found->second;
}

// Counts elements or entries only; text and data give 0, whatever their length.
std::size_t Value::count() const {
  if (const Array* items = asArray()) return items->size();
  if (const DictionaryEntries* entries = asDictionary()) return entries->size();
  return 0;
}

// Text counts as true when its leading number is not 0, so "0.0" is false. NaN is excluded by name
// because it compares unequal to 0. Dates, data and collections are false.
bool Value::boolValue() const {
  return std::visit(Overloaded{
                        [](const std::string& text) { return textBoolValue(text); },
                        [](std::int64_t number) { return number != 0; },
                        [](double number) { return !std::isnan(number) && number != 0; },
                        [](bool flag) { return flag; },
                        [](const auto&) { return false; },
                    },
                    storage_);
}

// Stored integers saturate at the 32-bit bounds, and text does so in its own reader. Types without
// a number give 0.
std::int32_t Value::intValue() const {
  return std::visit(Overloaded{
                        [](const std::string& text) { return textIntValue(text); },
                        [](std::int64_t number) { return saturate32(number); },
                        [](double number) { return trunc32(number); },
                        [](bool flag) { return flag ? 1 : 0; },
                        [](const auto&) { return 0; },
                    },
                    storage_);
}

// Text is read directly as an integer, not by way of a double, so "9007199254740993" keeps its
// last digit. The explicit return types are needed because std::visit wants the same type from
// every handler.
std::int64_t Value::integerValue() const {
  return std::visit(Overloaded{
                        [](const std::string& text) { return textIntegerValue(text); },
                        [](std::int64_t number) { return number; },
                        [](double number) { return trunc64(number); },
                        [](bool flag) -> std::int64_t { return flag ? 1 : 0; },
                        [](const auto&) -> std::int64_t { return 0; },
                    },
                    storage_);
}

// Stored integers beyond 2^53 may be rounded, since a double cannot hold all of them.
double Value::doubleValue() const {
  return std::visit(Overloaded{
                        [](const std::string& text) { return textDoubleValue(text); },
                        [](std::int64_t number) { return static_cast<double>(number); },
                        [](double number) { return number; },
                        [](bool flag) { return flag ? 1.0 : 0.0; },
                        [](const auto&) { return 0.0; },
                    },
                    storage_);
}

float Value::floatValue() const {
  if (const std::string* text = asString()) return textFloatValue(*text);
  return toFloat(doubleValue());
}

std::string Value::description() const {
  return std::visit(Overloaded{
                        [](const std::string& text) { return text; },
                        [](std::int64_t number) { return std::to_string(number); },
                        [](double number) { return formatReal(number); },
                        [](bool flag) { return std::string(flag ? "1" : "0"); },
                        [](const Date& when) { return formatDate(when); },
                        [](const Data& bytes) { return formatData(bytes); },
                        [this](const auto&) {
                          std::string out;
                          // Starts at the left margin for arrays and dictionaries, which the
                          // handlers above do not name.
                          appendDescription(out, this, 0, false);
                          return out;
                        },
                    },
                    storage_);
}

bool operator==(const Value& a, const Value& b) {
  // Values of different stored types are never equal, so integer 1, real 1.0 and true all differ.
  // Past this check, b is known to hold the same type as a, and the dereferences below rely on it.
  if (a.storage_.index() != b.storage_.index()) return false;
  // Two nulls match, and a shared pointer matches itself without a deeper look. An array holding
  // NaN therefore equals another holding the same element pointer, though a NaN value compared
  // directly is not equal to itself.
  auto same = [](const ValuePtr& x, const ValuePtr& y) { return x == y || (x && y && *x == *y); };
  if (const Array* itemsA = a.asArray()) {
    const Array& itemsB = *b.asArray();
    return std::equal(itemsA->begin(), itemsA->end(), itemsB.begin(), itemsB.end(), same);
  }
  if (const DictionaryEntries* entriesA = a.asDictionary()) {
    const DictionaryEntries& entriesB = *b.asDictionary();
    // Walking in step is enough because both sides are in key order; the four-iterator form also
    // rejects different lengths.
    return std::equal(
        entriesA->begin(), entriesA->end(), entriesB.begin(), entriesB.end(),
        [&](const auto& x, const auto& y) { return x.first == y.first && same(x.second, y.second); });
  }
  // Collections have returned by now; comparing their storage directly would compare element
  // pointers instead of contents.
  return a.storage_ == b.storage_;
}

// Unlike the member function, this accepts a null pointer.
std::string describe(const ValuePtr& value) {
  if (!value) return "(null)";
  return value->description();
}

}  // namespace foundation
