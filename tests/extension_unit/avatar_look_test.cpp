// Avatar palette, label colours and initials.
#include <gtest/gtest.h>

#include <limits>

#include "foundation/Random.h"
#include "row/AvatarLook.h"
#include "standin_values.h"

using tapdeck::AvatarComponents;

namespace {

void expectComponents(const AvatarComponents& got, float red, float green, float blue) {
  EXPECT_EQ(got.red, red);
  EXPECT_EQ(got.green, green);
  EXPECT_EQ(got.blue, blue);
}

// Whether a text is well-formed UTF-8 without NUL.
bool isCleanUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    if (lead == 0) return false;
    // The lead byte's high bits give the sequence length: 110 is 2, 1110 is 3 and 11110 is 4. A
    // length of 0 marks a byte that cannot begin a character, such as a stray continuation byte or
    // FF.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t j = 1; j < length; ++j) {
      // Bytes after the lead must have the form 10xxxxxx.
      if ((static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

// Index 21 is black and 22 is white; the indices tested outside the palette, up to both 64-bit
// limits, fall back to white. Index 23 is random and has its own test.
TEST(AvatarLook, PaletteEntriesAndOutOfRangeIndices) {
  struct Case {
    std::int64_t index;
    float red, green, blue;
  };
  const Case cases[] = {
      {0, 0.69f, 0.75f, 0.10f},  {4, 0.90f, 0.17f, 0.31f},   {10, 0.00f, 0.50f, 1.00f},
      {20, 0.89f, 0.52f, 0.00f}, {21, 0, 0, 0},              {22, 1, 1, 1},
      {24, 1, 1, 1},             {-1, 1, 1, 1},              {-3, 1, 1, 1},
      {std::numeric_limits<std::int64_t>::min(), 1, 1, 1},   {std::numeric_limits<std::int64_t>::max(), 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    expectComponents(tapdeck::avatarComponents(c.index), c.red, c.green, c.blue);
  }
}

TEST(AvatarLook, EntryTwentyThreeDrawsRedGreenBlueFromTheRandomSource) {
  // The same seed is set twice: once to note six draws, once for two calls that must use up those
  // six in order, three to a call, red first.
  foundation::seedRandom(99);
  float draws[6];
  // Scales 32 bits to the range 0 to 1. The largest draws round up to 2^32 as floats and so give
  // exactly 1, which is why the upper bound below is inclusive.
  for (float& draw : draws) draw = static_cast<float>(foundation::arc4random()) * 0x1p-32f;
  foundation::seedRandom(99);
  expectComponents(tapdeck::avatarComponents(23), draws[0], draws[1], draws[2]);
  expectComponents(tapdeck::avatarComponents(23), draws[3], draws[4], draws[5]);
  foundation::unseedRandom();
  // Without a known sequence, just the range can be checked.
  for (int i = 0; i < 100; ++i) {
    AvatarComponents random = tapdeck::avatarComponents(23);
    for (float component : {random.red, random.green, random.blue}) {
      EXPECT_GE(component, 0.0f);
      EXPECT_LE(component, 1.0f);
    }
  }
}

TEST(AvatarLook, LabelColours) {
  using standin_values::standinColor;
  EXPECT_EQ(standinColor(tapdeck::labelColor(0)), ui::Color::whiteColor());
  EXPECT_EQ(standinColor(tapdeck::labelColor(1)), ui::Color::blackColor());
  EXPECT_EQ(standinColor(tapdeck::labelColor(2)), ui::Color::grayColor());
  for (std::int64_t other : {std::int64_t{3}, std::int64_t{5}, std::int64_t{-1}, std::int64_t{1} << 40}) EXPECT_EQ(standinColor(tapdeck::labelColor(other)), ui::Color::whiteColor());
}

// Takes the first character of each name in upper case, first name before last. A name that is
// missing, empty or does not begin with a usable character adds nothing, and the other name still
// counts.
TEST(AvatarLook, InitialsFromTheNamesThatExist) {
  struct Case {
    std::optional<std::string> first;
    std::optional<std::string> last;
    std::string initials;
  };
  // Characters are whole code points, so the emoji survives as four bytes and "小龙" gives "小". The
  // name starting with NUL is built with its length, since a plain literal would end at the NUL
  // and be just an empty name.
  const Case cases[] = {
      {"anna", "berg", "AB"},
      {"eva", "lund", "EL"},
      {"Eva", "Lund", "EL"},
      {std::nullopt, "berg", "B"},
      {"anna", std::nullopt, "A"},
      {"", "lund", "L"},
      {std::nullopt, std::nullopt, ""},
      {"1st", "-x", "1-"},
      {"élodie", "ørsted", "ÉØ"},
      {"ωμέγα", "straße", "ΩS"},
      {"李", "小龙", "李小"},
      {"😀", "b", "😀B"},
      {std::string("\0ab", 3), "c", "C"},
      {"\xff\xfe", "\xc3", ""},          // malformed and cut short
      {"\xc0\xaf", "\xed\xa0\x80", ""},  // overlong and a surrogate
  };
  for (const Case& c : cases) {
    std::string got = standin_values::text(
        tapdeck::initials(standin_values::toolkitText(c.first), standin_values::toolkitText(c.last)));
    EXPECT_EQ(got, c.initials) << c.first.value_or("(none)") << " " << c.last.value_or("(none)");
    // Holds the result to well-formed text even where the names were malformed.
    EXPECT_TRUE(isCleanUtf8(got));
  }
}
