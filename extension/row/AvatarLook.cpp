/*
 * Turns settings numbers and a person's names into what an avatar and its label show: background
 * components, a label colour and initials. No function keeps state between calls, and an index out
 * of range falls back to white instead of failing. The row uses the initials as the face of an
 * avatar that has no photo.
 */
#include "row/AvatarLook.h"

#include "base/Utf8.h"
#include "toolkit/Foundation.h"

namespace tapdeck {

namespace {

constexpr AvatarComponents kPalette[23] = {
    {0.69f, 0.75f, 0.10f}, {0.49f, 0.73f, 0.91f}, {0.70f, 0.52f, 0.75f}, {0.77f, 0.38f, 0.06f},
    {0.90f, 0.17f, 0.31f}, {0.23f, 0.48f, 0.34f}, {1.00f, 0.75f, 0.00f}, {0.60f, 0.40f, 0.80f},
    {0.98f, 0.81f, 0.69f}, {0.65f, 0.16f, 0.16f}, {0.00f, 0.50f, 1.00f}, {0.18f, 0.35f, 0.58f},
    {0.79f, 0.88f, 0.05f}, {0.75f, 1.00f, 0.00f}, {0.07f, 0.38f, 0.50f}, {0.98f, 0.94f, 0.75f},
    {0.28f, 0.24f, 0.20f}, {0.01f, 0.75f, 0.24f}, {0.59f, 0.44f, 0.84f}, {0.76f, 0.23f, 0.13f},
    {0.89f, 0.52f, 0.00f}, {0.00f, 0.00f, 0.00f}, {1.00f, 1.00f, 1.00f},
};

// One past the table's last index, so it must stay equal to the palette's length; avatarComponents
// draws a colour for it instead of reading the table.
constexpr int64_t kRandomEntry = 23;
constexpr int64_t kWhiteEntry = 22;

// Scales a 32-bit draw down to 0 to 1: 0x80000000 gives 0.5. The conversion to float rounds the
// largest draws up to 2^32, so 1.0 itself can occur.
float randomComponent() { return static_cast<float>(tk::arc4random()) * 0x1p-32f; }

// Appends the upper-cased first character of a name; nothing for a missing or empty name, a malformed
// start or a NUL.
void appendInitial(tk::Text& out, const tk::Optional<tk::Text>& name) {
  if (!name || name->empty()) return;
  tk::Utf8Character first = tk::decodeUtf8(name->view());
  if (!first.valid || first.code == 0) return;
  char32_t code = first.code;
  if (code >= 0x80) {
    code = tk::upperCaseCharacter(code);
  } else if (code >= 'a' && code <= 'z') {
    code -= 'a' - 'A';
  }
  tk::appendUtf8(out, code);
}

}  // namespace

AvatarComponents avatarComponents(int64_t index) {
  if (index == kRandomEntry) {
    AvatarComponents random;
    random.red = randomComponent();
    random.green = randomComponent();
    random.blue = randomComponent();
    return random;
  }
  // Both -1 and 24 become 22 here; 23 has already returned, so the lookup stays within 0 to 22.
  if (index < 0 || index > kRandomEntry) index = kWhiteEntry;
  return kPalette[index];
}

tk::Color labelColor(int64_t index) {
  if (index == 1) return tk::Color::blackColor();
  if (index == 2) return tk::Color::grayColor();
  return tk::Color::whiteColor();
}

tk::Text initials(const tk::Optional<tk::Text>& first, const tk::Optional<tk::Text>& last) {
  tk::Text result;
  appendInitial(result, first);
  appendInitial(result, last);
  return result;
}

}  // namespace tapdeck
