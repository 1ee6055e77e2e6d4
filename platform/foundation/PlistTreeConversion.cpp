/*
 * Turns a libplist tree into the platform's own values, depth first. convert handles the simple
 * nodes itself and hands containers to convertArray and convertDictionary, which call it again for
 * their items. Failure is a null value and spreads upwards: one item that cannot be converted
 * makes its container null, and so the whole result. The libplist tree is only read here and stays
 * the caller's to free.
 */
#include "foundation/PlistTreeConversion.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace foundation {

namespace {

// Decodes each sequence and checks its value as well as its form. Empty text is valid.
bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  // Most text is ASCII: skip it eight bytes at a time.
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  while (text.size() - i >= 8) {
    std::uint64_t block = 0;
    std::memcpy(&block, text.data() + i, 8);
    // The block is left unskipped, and the loop below goes through it and the rest of the text
    // from its first byte.
    if (block & kHighBits) break;
    i += 8;
  }
  while (i < text.size()) {
    auto lead = static_cast<std::uint8_t>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    std::uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, codePoint = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, codePoint = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, codePoint = lead & 0x07u, minimum = 0x10000;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      auto next = static_cast<std::uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // Refuses overlong forms, surrogates and values beyond Unicode. C0 80 decodes to 0, below the
    // minimum of 0x80 for two bytes; ED A0 80 decodes to 0xD800, a surrogate.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

class TreeConverter {
 public:
  ValuePtr convert(plist_t node) {
    switch (plist_get_node_type(node)) {
      case PLIST_BOOLEAN: {
        std::uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return Value::boolean(flag != 0);
      }
      case PLIST_UINT: {
        // Values above the signed range were refused before parsing; what is left is the signed value.
        std::uint64_t number = 0;
        plist_get_uint_val(node, &number);
        return Value::integer(static_cast<std::int64_t>(number));
      }
      case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(node, &number);
        return Value::real(number);
      }
      case PLIST_STRING: {
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        if (!text || !isValidUtf8(std::string_view(text, length))) return nullptr;
        return Value::string(std::string(text, length));
      }
      case PLIST_DATE: {
        std::int32_t seconds = 0;
        std::int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        // The two parts become one count of seconds: 5 and 250000 give 5.25.
        return Value::date(Date{seconds + microseconds / 1e6});
      }
      case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        // A null pointer with length 0 is simply empty data; with a length above 0 it is a
        // failure.
        if (!bytes && length > 0) return nullptr;
        const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
        return Value::data(Data(begin, begin + length));
      }
      case PLIST_ARRAY:
        return convertArray(node);
      case PLIST_DICT:
        return convertDictionary(node);
      case PLIST_KEY:
      case PLIST_UID:
      case PLIST_NONE:
        return nullptr;
    }
    return nullptr;
  }

 private:
  ValuePtr convertArray(plist_t node) {
    std::uint32_t size = plist_array_get_size(node);
    Array items;
    items.reserve(size);
    // Walked with an iterator: fetching item i by index walks the list from its start.
    plist_array_iter iterator = nullptr;
    plist_array_new_iter(node, &iterator);
    if (!iterator && size > 0) return nullptr;
    for (std::uint32_t i = 0; i < size; ++i) {
      plist_t element = nullptr;
      plist_array_next_item(node, iterator, &element);
      ValuePtr item = element ? convert(element) : nullptr;
      if (!item) {
        // The iterator is the caller's to free, so this early return has to release it too.
        std::free(iterator);
        return nullptr;
      }
      items.push_back(std::move(item));
    }
    std::free(iterator);
    return Value::array(std::move(items));
  }

  ValuePtr convertDictionary(plist_t node) {
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(node, &iterator);
    if (!iterator) return nullptr;
    DictionaryEntries entries;
    entries.reserve(plist_dict_get_size(node));
    bool failed = false;
    for (;;) {
      char* key = nullptr;
      plist_t item = nullptr;
      plist_dict_next_item(node, iterator, &key, &item);
      // libplist marks the end of the dictionary by leaving the key and item null. Freeing a null
      // key does nothing.
      if (!key || !item) {
        std::free(key);
        break;
      }
      // The key is a copy made by libplist for the caller. It is moved into a string and freed
      // before the item is converted, so that no way out of the loop has to free it.
      std::string name(key);
      std::free(key);
      ValuePtr value = isValidUtf8(name) ? convert(item) : nullptr;
      if (!value) {
        failed = true;
        break;
      }
      entries.emplace_back(std::move(name), std::move(value));
    }
    std::free(iterator);
    if (failed) return nullptr;
    // A key given twice keeps its last value.
    return Value::dictionaryWithEntries(std::move(entries));
  }
};
}  // namespace

ValuePtr valueFromPlistTree(plist_t node) { return TreeConverter().convert(node); }

}  // namespace foundation
