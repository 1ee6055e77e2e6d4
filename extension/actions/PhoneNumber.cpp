/*
 * Gives the option buttons' actions the current contact's number as text, filtered one UTF-8
 * character at a time.
 */
#include "actions/PhoneNumber.h"
#include "base/Utf8.h"

#include "switcher/TapdeckView.h"
#include "toolkit/Toolkit.h"

namespace tapdeck {

namespace {

// Tab and the characters of Unicode general category Zs.
bool isWhiteSpace(char32_t c) {
  return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

}  // namespace

tk::Text withoutSeparators(tk::TextView text) {
  tk::Text result;
  result.reserve(text.size());
  while (!text.empty()) {
    tk::Utf8Character character = tk::decodeUtf8(text);
    // Bytes that do not decode are kept as they stand, since their code means nothing.
    if (!character.valid || (!isWhiteSpace(character.code) && character.code != U'-')) {
      result.append(text.substr(0, character.length));
    }
    text.remove_prefix(character.length);
  }
  return result;
}

tk::Optional<tk::Text> adjustPhoneNumber(const tk::TapdeckView& slider) {
  tk::Value number = slider.fields().contactParent.getPhoneNumber();
  // No number stays distinct from one with nothing left: "- -" gives an empty text, not an empty
  // optional.
  if (!number) return {};
  return withoutSeparators(tk::isString(number) ? tk::UTF8String(number) : tk::description(number));
}

}  // namespace tapdeck
