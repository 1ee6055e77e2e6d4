#include "actions/PhoneNumber.h"

#include <optional>

#include "actions/ContactButton.h"
#include "switcher/TapdeckView.h"
#include "toolkit/standin/LegacyUtf8.h"

namespace tapdeck {

namespace {

// Tab and the characters of Unicode general category Zs.
bool isWhiteSpace(char32_t c) {
  return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

}  // namespace

std::string withoutSeparators(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  while (!text.empty()) {
    auto [length, code] = decodeUtf8(text);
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
