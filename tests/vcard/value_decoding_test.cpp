/*
 * Checks the separate functions that turn raw property values into text or bytes: undoing
 * quoted-printable, base64 and backslash escapes, converting character sets to UTF-8, and
 * unpacking data: URIs. Quoted-printable decoding and unescaping leave what they cannot interpret
 * in place, whereas base64, character set and URI decoding report failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/vcard/ValueDecoding.h"

namespace {

using vcard::decodeBase64;
using vcard::decodeDataUri;
using vcard::decodeQuotedPrintable;
using vcard::splitComponents;
using vcard::toUtf8;
using vcard::unescapeText;

TEST(QuotedPrintable, DecodesBytesAndSoftBreaksAndLeavesStrayEqualsSigns) {
  struct Case {
    const char* encoded;
    // Raw bytes in whatever character set the text had; conversion is the job of toUtf8. The
    // literal "lower\xE9" "case" is split because a \x escape takes in every hex digit that
    // follows, and c is one.
    std::string decoded;
  } cases[] = {
      {"M=FCller", "M\xFCller"},
      {"caf=C3=A9", "caf\xC3\xA9"},
      {"lower=e9case", "lower\xE9" "case"},
      {"soft=\r\nbreak", "softbreak"},
      {"soft=\nbreak", "softbreak"},
      {"a=0D=0Ab", "a\r\nb"},
      {"1+1=2", "1+1=2"},
      {"ends=", "ends="},
      {"bad=ZZ", "bad=ZZ"},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeQuotedPrintable(c.encoded), c.decoded) << c.encoded;
}

TEST(Base64, IgnoresWhiteSpaceAndRefusesOtherCharacters) {
  EXPECT_EQ(decodeBase64("aGVsbG8="), std::vector<std::uint8_t>({'h', 'e', 'l', 'l', 'o'}));
  EXPECT_EQ(decodeBase64("aGVs\r\n  bG8="), std::vector<std::uint8_t>({'h', 'e', 'l', 'l', 'o'}));
  EXPECT_EQ(decodeBase64("aGVsbG8"), std::vector<std::uint8_t>({'h', 'e', 'l', 'l', 'o'}));
  EXPECT_EQ(decodeBase64(""), std::vector<std::uint8_t>());
  EXPECT_FALSE(decodeBase64("aGVs*bG8="));
  // The colon is outside the base64 alphabet, so a whole data: URI has to go through decodeDataUri
  // instead.
  EXPECT_FALSE(decodeBase64("data:image/png;base64,aGVsbG8="));
}

TEST(CharacterSets, ConvertDeclaredSetsAndReadUndeclaredNonUtf8AsWindows1252) {
  struct Case {
    std::string bytes;
    std::optional<std::string> charset;
    // No value means refusal. A declared set is binding: caf\xE9 declared as UTF-8 fails, while
    // the same stray byte in undeclared text is read as Windows-1252.
    std::optional<std::string> text;
  } cases[] = {
      {"J\xFCrgen", "ISO-8859-1", "J\xC3\xBCrgen"},
      {"J\xFCrgen", "iso-8859-1", "J\xC3\xBCrgen"},
      {"\x80 5", "Windows-1252", "\xE2\x82\xAC 5"},
      {"\x93quoted\x94", "CP1252", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"\x82\xA0", "Shift_JIS", "\xE3\x81\x82"},
      {"caf\xC3\xA9", "UTF-8", "caf\xC3\xA9"},
      {"caf\xE9", "UTF-8", std::nullopt},
      {"x", "NO-SUCH-SET", std::nullopt},
      // Without a charset: UTF-8 when valid, else Windows-1252 (0x92 is a right single quotation mark).
      {"Ren\xC3\xA9", std::nullopt, "Ren\xC3\xA9"},
      {"O\x92" "Connor Ren\xE9" "e", std::nullopt, "O\xE2\x80\x99" "Connor Ren\xC3\xA9" "e"},
      // 0x81 is unassigned in Windows-1252: the text is read as ISO-8859-1 instead.
      {"\x81\xE9", std::nullopt, "\xC2\x81\xC3\xA9"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<std::string_view> charset;
    // The view points into the case's own string, which outlives the call.
    if (c.charset) charset = *c.charset;
    auto text = toUtf8(c.bytes, charset, error);
    EXPECT_EQ(text, c.text) << c.bytes << " in " << c.charset.value_or("(none)");
    // The error must be filled exactly when there is no text, hence a fresh string for each case.
    EXPECT_EQ(text.has_value(), error.empty()) << error;
  }
}

TEST(Escapes, UndoneInTextAndKeptApartInStructuredValues) {
  EXPECT_EQ(unescapeText(R"(a\,b\;c\:d\\e\nf\Ng)"), "a,b;c:d\\e\nf\ng");
  // \t is not an escape here and the last backslash has nothing after it, so both stay as written.
  EXPECT_EQ(unescapeText(R"(C:\temp\)"), R"(C:\temp\)");
  EXPECT_EQ(splitComponents(R"(O\;Brien;Tom;;;)"), (std::vector<std::string>{"O;Brien", "Tom", "", "", ""}));
  // The first backslash escapes the second, so the semicolon is a real separator. Splitting has to
  // work on the still escaped text: unescaped first, O\;Brien would fall apart into two
  // components.
  EXPECT_EQ(splitComponents(R"(Back\\;slash)"), (std::vector<std::string>{"Back\\", "slash"}));
  EXPECT_EQ(splitComponents(""), (std::vector<std::string>{""}));
  EXPECT_EQ(splitComponents("Trailing;\\"), (std::vector<std::string>{"Trailing", "\\"}));
}

TEST(DataUri, GivesTheBase64OrPercentEncodedPayload) {
  std::string error;
  auto png = decodeDataUri("data:image/png;base64,aGVsbG8=", error);
  ASSERT_TRUE(png) << error;
  EXPECT_EQ(png->mediaType, "image/png");
  EXPECT_EQ(png->bytes, std::vector<std::uint8_t>({'h', 'e', 'l', 'l', 'o'}));

  // Without ;base64 the payload is percent-decoded, %20 giving a space, and the scheme matches in
  // upper case too.
  auto plain = decodeDataUri("DATA:,a%20b", error);
  ASSERT_TRUE(plain) << error;
  EXPECT_EQ(plain->bytes, std::vector<std::uint8_t>({'a', ' ', 'b'}));

  // Refused in turn: another scheme, no comma before the data, and a character outside base64.
  EXPECT_FALSE(decodeDataUri("http://example.com/a.png", error));
  EXPECT_FALSE(decodeDataUri("data:image/png;base64", error));
  EXPECT_FALSE(decodeDataUri("data:image/png;base64,a*b", error));
}

}  // namespace
