#include "foundation/PropertyList.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "foundation/DeviceRoot.h"

// libplist 2.2.0 recurses without a bound, copies a shared object of a binary list to every place that
// refers to it and leaks on some malformed input. Every list is therefore checked here first, without
// recursion: its structure, its nesting depth and its size once expanded. Only lists that pass are
// handed to libplist.
namespace foundation {

namespace {

constexpr std::string_view kBinaryMagic = "bplist00";

struct PlistDeleter {
  void operator()(void* node) const { plist_free(node); }
};
using PlistOwner = std::unique_ptr<void, PlistDeleter>;

// Big-endian unsigned integer of 1 to 8 bytes.
std::uint64_t readBigEndian(const std::uint8_t* bytes, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value = (value << 8) | bytes[i];
  return value;
}

bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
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
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

// Structure check of a binary list: trailer, offset table, every reachable object inside the object
// area, references in range, dictionary keys that are text, no cycle, bounded depth and size.
class BinaryListCheck {
 public:
  BinaryListCheck(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits)
      : bytes_(bytes), limits_(limits) {}

  bool passes() {
    constexpr std::size_t kTrailerSize = 32;
    if (bytes_.size() < kBinaryMagic.size() + 1 + kTrailerSize) return false;
    const std::uint8_t* trailer = bytes_.data() + bytes_.size() - kTrailerSize;
    offsetSize_ = trailer[6];
    referenceSize_ = trailer[7];
    objectCount_ = readBigEndian(trailer + 8, 8);
    std::uint64_t topObject = readBigEndian(trailer + 16, 8);
    offsetTable_ = readBigEndian(trailer + 24, 8);
    if (!isIntegerWidth(offsetSize_) || !isIntegerWidth(referenceSize_)) return false;
    std::uint64_t tableEnd = bytes_.size() - kTrailerSize;
    if (offsetTable_ < kBinaryMagic.size() + 1 || offsetTable_ > tableEnd) return false;
    if (objectCount_ == 0 || objectCount_ > (tableEnd - offsetTable_) / offsetSize_) return false;
    if (topObject >= objectCount_) return false;
    return walkFrom(topObject);
  }

 private:
  // Writers use the fewest bytes that hold the largest offset or reference: 3 is as common as 2 or 4.
  static bool isIntegerWidth(std::size_t size) { return size >= 1 && size <= 8; }

  // A parsed object: its kind and, for containers, where its references are.
  struct Object {
    std::uint8_t kind = 0;
    std::uint64_t referencesAt = 0;
    std::uint64_t referenceCount = 0;  // keys and values together for a dictionary
    std::uint64_t keyCount = 0;
    std::uint64_t payloadBytes = 0;  // of text and data
  };

  // What the walk knows of a container it has entered, or of a leaf.
  struct Visit {
    bool finished = false;
    std::uint32_t depth = 0;
    std::uint64_t values = 0;
    std::uint64_t payloadBytes = 0;
  };

  // A container being walked: the next reference to follow and what its children add up to so far.
  struct Frame {
    std::uint64_t index;
    Object object;
    std::uint64_t nextReference = 0;
    std::uint32_t childDepth = 0;
    std::uint64_t values = 1;
    std::uint64_t payloadBytes = 0;
  };

  static constexpr std::uint8_t kArray = 0xA;
  static constexpr std::uint8_t kDictionary = 0xD;

  std::uint64_t end() const { return offsetTable_; }

  // Reads a count that follows a marker: the low nibble, or an integer object after a nibble of 0xF.
  bool readCount(std::uint8_t nibble, std::uint64_t& at, std::uint64_t& count) const {
    if (nibble != 0xF) {
      count = nibble;
      return true;
    }
    if (at >= end()) return false;
    std::uint8_t marker = bytes_[at];
    if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3) return false;
    std::uint64_t width = std::uint64_t{1} << (marker & 0x0F);
    if (end() - at - 1 < width) return false;
    count = readBigEndian(bytes_.data() + at + 1, width);
    at += 1 + width;
    return true;
  }

  // True when `count` items of `unit` bytes fit between `at` and the end of the object area.
  bool fits(std::uint64_t at, std::uint64_t count, std::uint64_t unit) const {
    return at <= end() && count <= (end() - at) / unit;
  }

  // Text holding a NUL is refused in both encodings: libplist cuts text there, and a dictionary key
  // cut that way makes it fail an assertion (abort) while the dictionary is walked.
  bool isAsciiValid(std::uint64_t at, std::uint64_t count) const {
    return std::memchr(bytes_.data() + at, 0, static_cast<std::size_t>(count)) == nullptr;
  }

  bool isUtf16Valid(std::uint64_t at, std::uint64_t units) const {
    for (std::uint64_t i = 0; i < units; ++i) {
      auto unit = static_cast<std::uint32_t>(readBigEndian(bytes_.data() + at + 2 * i, 2));
      if (unit == 0) return false;
      if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (i + 1 >= units) return false;
        auto low = static_cast<std::uint32_t>(readBigEndian(bytes_.data() + at + 2 * (i + 1), 2));
        if (low < 0xDC00 || low > 0xDFFF) return false;
        ++i;
      }
    }
    return true;
  }

  std::optional<Object> parse(std::uint64_t index) const {
    std::uint64_t at = readBigEndian(bytes_.data() + offsetTable_ + index * offsetSize_, offsetSize_);
    if (at < kBinaryMagic.size() || at >= end()) return std::nullopt;
    std::uint8_t marker = bytes_[at++];
    Object object;
    object.kind = marker >> 4;
    std::uint8_t nibble = marker & 0x0F;
    std::uint64_t count = 0;
    switch (object.kind) {
      case 0x0:  // false and true; null and fill have no value to become
        if (nibble != 0x8 && nibble != 0x9) return std::nullopt;
        return object;
      case 0x1:  // 16-byte integers hold only values above the signed 64-bit range
        if (nibble > 3 || !fits(at, std::uint64_t{1} << nibble, 1)) return std::nullopt;
        return object;
      case 0x2:
        if ((nibble != 2 && nibble != 3) || !fits(at, std::uint64_t{1} << nibble, 1)) return std::nullopt;
        return object;
      case 0x3:
        if (nibble != 3 || !fits(at, 8, 1)) return std::nullopt;
        return object;
      case 0x4:
        if (!readCount(nibble, at, count) || !fits(at, count, 1)) return std::nullopt;
        object.payloadBytes = count;
        return object;
      case 0x5:
        if (!readCount(nibble, at, count) || !fits(at, count, 1) || !isAsciiValid(at, count)) return std::nullopt;
        object.payloadBytes = count;
        return object;
      case 0x6:
        if (!readCount(nibble, at, count) || !fits(at, count, 2) || !isUtf16Valid(at, count)) {
          return std::nullopt;
        }
        object.payloadBytes = 2 * count;
        return object;
      case kArray:
        if (!readCount(nibble, at, count) || !fits(at, count, referenceSize_)) return std::nullopt;
        object.referencesAt = at;
        object.referenceCount = count;
        return object;
      case kDictionary:
        if (!readCount(nibble, at, count) || count > std::numeric_limits<std::uint64_t>::max() / 2 ||
            !fits(at, 2 * count, referenceSize_)) {
          return std::nullopt;
        }
        object.referencesAt = at;
        object.referenceCount = 2 * count;
        object.keyCount = count;
        return object;
      default:  // UIDs, sets and unknown markers
        return std::nullopt;
    }
  }

  static bool isContainer(const Object& object) {
    return object.kind == kArray || object.kind == kDictionary;
  }

  std::uint64_t reference(const Object& container, std::uint64_t position) const {
    return readBigEndian(bytes_.data() + container.referencesAt + position * referenceSize_, referenceSize_);
  }

  // Depth-first walk with an explicit stack. An object met again while it is still on the stack is a
  // cycle; one met again after it is finished is shared, and as libplist copies it to each place it
  // appears, its values and bytes count again.
  bool walkFrom(std::uint64_t top) {
    auto root = parse(top);
    if (!root) return false;
    if (!isContainer(*root)) return true;
    std::vector<Frame> stack;
    stack.push_back(Frame{top, *root});
    containers_[top];
    while (!stack.empty()) {
      Frame& frame = stack.back();
      if (frame.nextReference == frame.object.referenceCount) {
        Visit& visit = containers_[frame.index];
        visit.finished = true;
        visit.depth = frame.childDepth + 1;
        visit.values = frame.values;
        visit.payloadBytes = frame.payloadBytes;
        Visit done = visit;
        stack.pop_back();
        if (stack.empty()) return done.depth <= limits_.maxDepth && isWithinSize(done);
        if (!addChild(stack.back(), done)) return false;
        continue;
      }
      std::uint64_t position = frame.nextReference++;
      std::uint64_t child = reference(frame.object, position);
      if (child >= objectCount_) return false;
      bool isKey = frame.object.kind == kDictionary && position < frame.object.keyCount;
      if (auto seen = containers_.find(child); seen != containers_.end()) {
        if (isKey || !seen->second.finished) return false;
        if (!addChild(frame, seen->second)) return false;
        continue;
      }
      std::optional<Object> object = parseOnce(child);
      if (!object) return false;
      if (isKey && object->kind != 0x5 && object->kind != 0x6) return false;
      if (!isContainer(*object)) {
        if (!addChild(frame, Visit{true, 0, 1, object->payloadBytes})) return false;
        continue;
      }
      if (stack.size() >= limits_.maxDepth) return false;
      containers_[child];
      stack.push_back(Frame{child, *object});
    }
    return false;
  }

  // Leaves are parsed once however often they are referred to.
  std::optional<Object> parseOnce(std::uint64_t index) {
    if (auto known = leaves_.find(index); known != leaves_.end()) return known->second;
    if (leaves_.size() + containers_.size() > limits_.maxValues) return std::nullopt;
    auto object = parse(index);
    if (object && !isContainer(*object)) leaves_.emplace(index, *object);
    return object;
  }

  bool isWithinSize(const Visit& visit) const {
    return visit.values <= limits_.maxValues && visit.payloadBytes <= limits_.maxPayloadBytes;
  }

  // Adds a finished child to its container; false once the container outgrows the limits.
  bool addChild(Frame& parent, const Visit& child) const {
    parent.childDepth = std::max(parent.childDepth, child.depth);
    parent.values += child.values;
    parent.payloadBytes += child.payloadBytes;
    return parent.values <= limits_.maxValues && parent.payloadBytes <= limits_.maxPayloadBytes;
  }

  std::span<const std::uint8_t> bytes_;
  const PropertyListLimits& limits_;
  std::size_t offsetSize_ = 0;
  std::size_t referenceSize_ = 0;
  std::uint64_t objectCount_ = 0;
  std::uint64_t offsetTable_ = 0;
  std::unordered_map<std::uint64_t, Visit> containers_;
  std::unordered_map<std::uint64_t, Object> leaves_;
};

// Check of an XML list by a flat scan of its markup: no NUL, every comment, section, declaration and
// tag closed, element nesting and element count bounded, and integers that fit in signed 64 bits.
class XmlListCheck {
 public:
  XmlListCheck(std::string_view text, const PropertyListLimits& limits) : text_(text), limits_(limits) {}

  bool passes() const {
    if (text_.find('\0') != std::string_view::npos) return false;
    // The plist element and a leaf inside the deepest container add two levels.
    const std::size_t maxElementDepth = limits_.maxDepth + 2;
    std::size_t depth = 0;
    std::size_t elements = 0;
    std::size_t at = 0;
    while ((at = text_.find('<', at)) != std::string_view::npos) {
      std::string_view rest = text_.substr(at);
      std::size_t after = std::string_view::npos;
      if (rest.starts_with("<!--")) {
        after = skipPast(at + 4, "-->");
      } else if (rest.starts_with("<![CDATA[")) {
        after = skipPast(at + 9, "]]>");
      } else if (rest.starts_with("<?")) {
        after = skipPast(at + 2, "?>");
      } else if (rest.starts_with("<!")) {
        after = skipDeclaration(at + 2);
      } else if (rest.starts_with("</")) {
        if (depth == 0) return false;
        --depth;
        after = skipPast(at + 2, ">");
      } else {
        std::size_t close = skipTag(at + 1);
        if (close == std::string_view::npos) return false;
        if (++elements > limits_.maxValues + 1) return false;
        bool selfClosing = text_[close - 1] == '/';
        if (!selfClosing) {
          if (++depth > maxElementDepth) return false;
          if (tagName(at + 1) == "integer" &&
              !isInteger(text_.substr(close + 1, text_.find('<', close + 1) - close - 1))) {
            return false;
          }
        }
        after = close + 1;
      }
      if (after == std::string_view::npos) return false;
      at = after;
    }
    return true;
  }

 private:
  // The position after the next `terminator` from `from`; npos when there is none.
  std::size_t skipPast(std::size_t from, std::string_view terminator) const {
    std::size_t found = text_.find(terminator, from);
    return found == std::string_view::npos ? found : found + terminator.size();
  }

  // A declaration such as a document type, whose internal subset in brackets may hold '>'.
  std::size_t skipDeclaration(std::size_t from) const {
    std::size_t brackets = 0;
    char quote = 0;
    for (std::size_t i = from; i < text_.size(); ++i) {
      char c = text_[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++brackets;
      } else if (c == ']') {
        if (brackets == 0) return std::string_view::npos;
        --brackets;
      } else if (c == '>' && brackets == 0) {
        return i + 1;
      }
    }
    return std::string_view::npos;
  }

  // The position of the '>' closing a start tag, skipping quoted attribute values.
  std::size_t skipTag(std::size_t from) const {
    char quote = 0;
    for (std::size_t i = from; i < text_.size(); ++i) {
      char c = text_[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        return i;
      }
    }
    return std::string_view::npos;
  }

  std::string_view tagName(std::size_t from) const {
    std::size_t end = text_.find_first_of(" \t\r\n/>", from);
    return text_.substr(from, end - from);
  }

  // Decimal or 0x-hexadecimal with an optional sign, in the signed 64-bit range. Leading zeros are
  // refused because libplist would read them as octal.
  static bool isInteger(std::string_view content) {
    constexpr std::string_view kSpace = " \t\r\n";
    std::size_t first = content.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return false;
    content = content.substr(first, content.find_last_not_of(kSpace) - first + 1);
    bool negative = content.front() == '-';
    if (content.front() == '-' || content.front() == '+') content.remove_prefix(1);
    unsigned base = 10;
    if (content.starts_with("0x") || content.starts_with("0X")) {
      base = 16;
      content.remove_prefix(2);
    } else if (content.size() > 1 && content.front() == '0') {
      return false;
    }
    if (content.empty()) return false;
    std::uint64_t limit = negative ? std::uint64_t{1} << 63
                                   : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t magnitude = 0;
    for (char c : content) {
      unsigned digit = 0;
      if (c >= '0' && c <= '9') {
        digit = static_cast<unsigned>(c - '0');
      } else if (base == 16 && c >= 'a' && c <= 'f') {
        digit = static_cast<unsigned>(c - 'a' + 10);
      } else if (base == 16 && c >= 'A' && c <= 'F') {
        digit = static_cast<unsigned>(c - 'A' + 10);
      } else {
        return false;
      }
      if (magnitude > (limit - digit) / base) return false;
      magnitude = magnitude * base + digit;
    }
    return true;
  }

  std::string_view text_;
  const PropertyListLimits& limits_;
};

// libplist's tree into values. The checks above bound the depth, so recursion is safe here.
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
        return Value::date(Date{seconds + microseconds / 1e6});
      }
      case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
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
    Dictionary entries;
    bool failed = false;
    for (;;) {
      char* key = nullptr;
      plist_t item = nullptr;
      plist_dict_next_item(node, iterator, &key, &item);
      if (!key || !item) {
        std::free(key);
        break;
      }
      std::string name(key);
      std::free(key);
      ValuePtr value = isValidUtf8(name) ? convert(item) : nullptr;
      if (!value) {
        failed = true;
        break;
      }
      // A key given twice keeps its last value.
      entries.insert_or_assign(std::move(name), std::move(value));
    }
    std::free(iterator);
    if (failed) return nullptr;
    return Value::dictionary(std::move(entries));
  }
};

plist_t toPlist(const Value& value);

plist_t toPlistDate(Date when) {
  double seconds = std::isnan(when.secondsSinceReference) ? 0 : when.secondsSinceReference;
  seconds = std::clamp(seconds, double{std::numeric_limits<std::int32_t>::min()},
                       double{std::numeric_limits<std::int32_t>::max()});
  double whole = std::floor(seconds);
  auto microseconds = static_cast<std::int32_t>(std::lround((seconds - whole) * 1e6));
  auto wholeSeconds = static_cast<std::int32_t>(whole);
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

ValuePtr readRootOfType(std::string_view devicePath, Value::Type type) {
  PropertyListLimits limits;
  auto bytes = DeviceRoot::shared().readFile(devicePath, limits.maxBytes);
  if (!bytes) return nullptr;
  ValuePtr root = readPropertyList(*bytes, limits);
  if (!root || root->type() != type) return nullptr;
  return root;
}

}  // namespace

ValuePtr readPropertyList(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits) {
  if (bytes.empty() || bytes.size() > limits.maxBytes) return nullptr;
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return nullptr;
  const char* text = reinterpret_cast<const char*>(bytes.data());
  auto length = static_cast<std::uint32_t>(bytes.size());
  plist_t parsed = nullptr;
  if (std::string_view(text, bytes.size()).starts_with(kBinaryMagic)) {
    if (!BinaryListCheck(bytes, limits).passes()) return nullptr;
    plist_from_bin(text, length, &parsed);
  } else {
    if (!XmlListCheck(std::string_view(text, bytes.size()), limits).passes()) return nullptr;
    plist_from_xml(text, length, &parsed);
  }
  PlistOwner tree(parsed);
  if (!tree) return nullptr;
  return TreeConverter().convert(tree.get());
}

ValuePtr readPropertyListFile(const std::filesystem::path& hostPath) {
  PropertyListLimits limits;
  auto bytes = readHostFile(hostPath, limits.maxBytes);
  if (!bytes) return nullptr;
  return readPropertyList(*bytes, limits);
}

ValuePtr dictionaryWithContentsOfFile(std::string_view devicePath) {
  return readRootOfType(devicePath, Value::Type::DictionaryValue);
}

ValuePtr arrayWithContentsOfFile(std::string_view devicePath) {
  return readRootOfType(devicePath, Value::Type::ArrayValue);
}

std::vector<std::uint8_t> writePropertyList(const Value& root, PlistFormat format) {
  PlistOwner tree(toPlist(root));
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
  if (bytes.empty()) return false;
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace foundation
