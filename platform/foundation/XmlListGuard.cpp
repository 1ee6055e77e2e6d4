#include "foundation/XmlListGuard.h"

#include <cstdint>
#include <limits>

namespace foundation {

namespace {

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

}  // namespace

bool passesXmlListGuard(std::string_view text, const PropertyListLimits& limits) {
  return XmlListCheck(text, limits).passes();
}

}  // namespace foundation
