/*
 * Builds a libplist tree from a value, then has libplist write it out as XML or binary. toPlist
 * calls itself for the items of containers, and each child belongs to its parent once added, so
 * freeing the root frees them all. An empty result means failure, which writePropertyListFile
 * reports as false.
 */
#include "foundation/PropertyListWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "foundation/PlistTreeConversion.h"

namespace foundation {

namespace {

plist_t toPlist(const Value& value);

plist_t toPlistDate(Date when) {
  // NaN would pass through the clamp unchanged and has no integer to be cast to, so it is written
  // as 0.
  double seconds = std::isnan(when.secondsSinceReference) ? 0 : when.secondsSinceReference;
  seconds = std::clamp(seconds, double{std::numeric_limits<std::int32_t>::min()},
                       double{std::numeric_limits<std::int32_t>::max()});
  // Rounding down keeps the fraction from being negative: -1.25 becomes -2 seconds and 750000
  // microseconds.
  double whole = std::floor(seconds);
  auto microseconds = static_cast<std::int32_t>(std::lround((seconds - whole) * 1e6));
  auto wholeSeconds = static_cast<std::int32_t>(whole);
  // Rounding can fill up a whole second: 4.9999999 gives 4 and 1000000, which is carried over to 5
  // and 0.
  if (microseconds >= 1'000'000 && wholeSeconds < std::numeric_limits<std::int32_t>::max()) {
    ++wholeSeconds;
    microseconds -= 1'000'000;
  }
  return plist_new_date(wholeSeconds, std::min(microseconds, 999'999));
}

plist_t toPlist(const Value& value) {
  switch (value.type()) {
    case Value::Type::String:
      return plist_new_string(value.asString()->c_str());
    case Value::Type::Integer:
      return plist_new_uint(static_cast<std::uint64_t>(value.integerValue()));
    case Value::Type::Real:
      return plist_new_real(value.doubleValue());
    case Value::Type::Boolean:
      return plist_new_bool(value.boolValue() ? 1 : 0);
    case Value::Type::DateValue:
      return toPlistDate(*value.asDate());
    case Value::Type::DataValue: {
      const Data& bytes = *value.asData();
      return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    case Value::Type::ArrayValue: {
      plist_t array = plist_new_array();
      for (const ValuePtr& item : *value.asArray()) {
        // Null items are left out, so the items after them move up.
        if (item) plist_array_append_item(array, toPlist(*item));
      }
      return array;
    }
    case Value::Type::DictionaryValue: {
      plist_t dictionary = plist_new_dict();
      for (const auto& [key, item] : *value.asDictionary()) {
        if (item) plist_dict_set_item(dictionary, key.c_str(), toPlist(*item));
      }
      return dictionary;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<std::uint8_t> writePropertyList(const Value& root, PlistFormat format) {
  PlistTree tree(toPlist(root));
  if (!tree) return {};
  char* output = nullptr;
  std::uint32_t length = 0;
  if (format == PlistFormat::Xml) {
    plist_to_xml(tree.get(), &output, &length);
  } else {
    plist_to_bin(tree.get(), &output, &length);
  }
  if (!output) return {};
  const auto* begin = reinterpret_cast<const std::uint8_t*>(output);
  std::vector<std::uint8_t> bytes(begin, begin + length);
  if (format == PlistFormat::Xml) {
    plist_to_xml_free(output);
  } else {
    plist_to_bin_free(output);
  }
  return bytes;
}

bool writePropertyListFile(const std::filesystem::path& hostPath, const Value& root, PlistFormat format) {
  std::vector<std::uint8_t> bytes = writePropertyList(root, format);
  // Checked before the file is opened, since opening truncates it: a failed conversion leaves an
  // existing file as it was.
  if (bytes.empty()) return false;
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushed here so that an error in writing the buffered bytes shows in the result.
  return static_cast<bool>(out.flush());
}

}  // namespace foundation
