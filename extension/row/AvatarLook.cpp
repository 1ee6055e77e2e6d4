#include "row/AvatarLook.h"

#include <locale.h>
#include <wctype.h>

#include "foundation/Random.h"
#include "toolkit/standin/LegacyUtf8.h"

namespace tapdeck {

namespace {

constexpr std::array<AvatarComponents, 23> kPalette = {{
    {0.69f, 0.75f, 0.10f}, {0.49f, 0.73f, 0.91f}, {0.70f, 0.52f, 0.75f}, {0.77f, 0.38f, 0.06f},
    {0.90f, 0.17f, 0.31f}, {0.23f, 0.48f, 0.34f}, {1.00f, 0.75f, 0.00f}, {0.60f, 0.40f, 0.80f},
    {0.98f, 0.81f, 0.69f}, {0.65f, 0.16f, 0.16f}, {0.00f, 0.50f, 1.00f}, {0.18f, 0.35f, 0.58f},
    {0.79f, 0.88f, 0.05f}, {0.75f, 1.00f, 0.00f}, {0.07f, 0.38f, 0.50f}, {0.98f, 0.94f, 0.75f},
    {0.28f, 0.24f, 0.20f}, {0.01f, 0.75f, 0.24f}, {0.59f, 0.44f, 0.84f}, {0.76f, 0.23f, 0.13f},
    {0.89f, 0.52f, 0.00f}, {0.00f, 0.00f, 0.00f}, {1.00f, 1.00f, 1.00f},
}};

constexpr std::int64_t kRandomEntry = 23;
constexpr std::int64_t kWhiteEntry = 22;

float randomComponent() { return static_cast<float>(foundation::arc4random()) * 0x1p-32f; }

// The first character of a text; nothing for empty text, a malformed start or a NUL.
std::optional<char32_t> firstCharacter(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::optional<char32_t> code = decodeUtf8(text).code;
  if (code == 0) return std::nullopt;
  return code;
}

char32_t upperCase(char32_t code) {
  if (code < 0x80) return (code >= 'a' && code <= 'z') ? code - ('a' - 'A') : code;
  static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (!utf8) return code;
  auto upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(code), utf8));
  return upper == 0 ? code : upper;
}

}  // namespace

AvatarComponents avatarComponents(std::int64_t index) {
  if (index == kRandomEntry) {
    AvatarComponents random;
    random.red = randomComponent();
    random.green = randomComponent();
    random.blue = randomComponent();
    return random;
  }
  if (index < 0 || index > kRandomEntry) index = kWhiteEntry;
  return kPalette[static_cast<std::size_t>(index)];
}

ui::Color labelColor(std::int64_t index) {
  if (index == 1) return ui::Color::blackColor();
  if (index == 2) return ui::Color::grayColor();
  return ui::Color::whiteColor();
}

std::string initials(const std::optional<std::string>& first, const std::optional<std::string>& last) {
  std::string result;
  for (const auto* name : {&first, &last}) {
    if (!*name) continue;
    if (auto code = firstCharacter(**name)) appendUtf8(result, upperCase(*code));
  }
  return result;
}

}  // namespace tapdeck
