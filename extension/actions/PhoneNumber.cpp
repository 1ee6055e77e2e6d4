#include "actions/PhoneNumber.h"

#include <optional>

#include "actions/ContactButton.h"
#include "switcher/TapdeckView.h"

namespace tapdeck {

namespace {

// Tab and the characters of Unicode general category Zs.
bool isWhiteSpace(char32_t c) {
  return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Length and value of the UTF-8 sequence at the start of text; a malformed byte counts as itself.
std::pair<std::size_t, std::optional<char32_t>> decode(std::string_view text) {
  auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {1, lead};
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || text.size() < length) return {1, std::nullopt};
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return {1, std::nullopt};
    code = (code << 6) | (next & 0x3F);
  }
  // An overlong form (a space or hyphen spelt in more bytes than it needs) is malformed too.
  static constexpr char32_t kShortestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kShortestOfLength[length]) return {1, std::nullopt};
  return {length, code};
}

}  // namespace

std::string withoutSeparators(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  while (!text.empty()) {
    auto [length, code] = decode(text);
    if (!code || (!isWhiteSpace(*code) && *code != U'-')) result.append(text.substr(0, length));
    text.remove_prefix(length);
  }
  return result;
}

std::optional<std::string> TapdeckView::adjustPhoneNumber() const {
  if (!contactParent_) return std::nullopt;
  const foundation::ValuePtr& number = contactParent_->getPhoneNumber();
  if (!number) return std::nullopt;
  const std::string* text = number->asString();
  return withoutSeparators(text ? *text : number->description());
}

}  // namespace tapdeck
