#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Property-list values: text, integer, real, boolean, date, data, array and dictionary, immutable
// and shared. Dictionaries keep their keys sorted; that order is their key list. Booleans and small
// integers are made once and handed out again.
namespace foundation {

class Value;
using ValuePtr = std::shared_ptr<const Value>;
using Array = std::vector<ValuePtr>;
using Data = std::vector<std::uint8_t>;
// A dictionary as it is built up by hand.
using Dictionary = std::map<std::string, ValuePtr, std::less<>>;
// A dictionary as a value holds it: its entries side by side, sorted by key, each key once.
using DictionaryEntry = std::pair<std::string, ValuePtr>;
using DictionaryEntries = std::vector<DictionaryEntry>;

// Seconds since 2001-01-01 00:00:00 UTC, the platform's reference date.
struct Date {
  double secondsSinceReference = 0;
  friend bool operator==(const Date&, const Date&) = default;
};

class Value {
 public:
  enum class Type { String, Integer, Real, Boolean, DateValue, DataValue, ArrayValue, DictionaryValue };

  static ValuePtr string(std::string text);
  static ValuePtr integer(std::int64_t number);
  static ValuePtr real(double number);
  static ValuePtr boolean(bool flag);
  static ValuePtr date(Date when);
  static ValuePtr data(Data bytes);
  static ValuePtr array(Array items);
  static ValuePtr dictionary(const Dictionary& entries);
  // Entries in any order; of a key given more than once, the last value is kept.
  static ValuePtr dictionaryWithEntries(DictionaryEntries entries);

  Type type() const { return static_cast<Type>(storage_.index()); }
  bool isString() const { return type() == Type::String; }
  bool isNumber() const { return type() == Type::Integer || type() == Type::Real || type() == Type::Boolean; }
  bool isArray() const { return type() == Type::ArrayValue; }
  bool isDictionary() const { return type() == Type::DictionaryValue; }

  // Null when the value is of another type.
  const std::string* asString() const { return std::get_if<std::string>(&storage_); }
  const Array* asArray() const { return std::get_if<Array>(&storage_); }
  const DictionaryEntries* asDictionary() const { return std::get_if<DictionaryEntries>(&storage_); }
  const Data* asData() const { return std::get_if<Data>(&storage_); }
  const Date* asDate() const { return std::get_if<Date>(&storage_); }

  // Dictionary lookup; null when absent or when this is not a dictionary.
  ValuePtr objectForKey(std::string_view key) const;
  // Elements of an array or entries of a dictionary; 0 for other values.
  std::size_t count() const;

  // The platform's conversions. Text reads its leading number (white space skipped, optional sign,
  // digits; none gives 0; out of range saturates). Numbers convert; other values give 0 / false.
  bool boolValue() const;
  std::int32_t intValue() const;
  std::int64_t integerValue() const;
  float floatValue() const;
  double doubleValue() const;

  // The "%@" text form.
  std::string description() const;

  friend bool operator==(const Value& a, const Value& b);

 private:
  using Storage = std::variant<std::string, std::int64_t, double, bool, Date, Data, Array, DictionaryEntries>;
  // Only the factories above can make one; public so that make_shared can, putting a value and its
  // reference count in one allocation.
  struct MadeByFactory {
    explicit MadeByFactory() = default;
  };
  template <typename T>
  static ValuePtr make(T content) {
    return std::make_shared<const Value>(MadeByFactory{}, std::in_place_type<T>, std::move(content));
  }
  Storage storage_;

 public:
  template <typename T>
  Value(MadeByFactory, std::in_place_type_t<T> kind, T&& content) : storage_(kind, std::move(content)) {}
};

// "%@" of a possibly absent value: "(null)" for nothing.
std::string describe(const ValuePtr& value);

}  // namespace foundation
