/*
 * Runs whole vCard files and short inline cards through VCardReader and compares the contacts and
 * warnings that come back. Fixtures are loaded by readFile, which enforces the size limit and
 * reports a missing file, and their text goes to read; most other tests build the text themselves.
 * A damaged card costs itself and a warning, and reading goes on with the next one, while a photo
 * that cannot be used stays on its contact with a reason. Small helpers flatten results into
 * strings, so that one comparison shows the complete difference.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "libs/vcard/VCardReader.h"

namespace {

namespace fs = std::filesystem;
using vcard::Contact;
using vcard::Photo;
using vcard::VCardReader;

const fs::path kData = TAPDECK_TEST_DATA_DIR;

VCardReader::Result readFixture(const char* name) {
  std::string error;
  auto text = VCardReader::readFile(kData / name, error);
  // Not fatal, because gtest's ASSERT macros cannot be used in a function that returns a value.
  // After a failed load the substitute text is read and the caller's own checks go on.
  EXPECT_TRUE(text) << name << ": " << error;
  return VCardReader::read(text.value_or(""));
}

// Gives each warning as "line: message", the form of the expected lists below, such as "1: text
// outside a card ignored".
std::vector<std::string> warningsOf(const VCardReader::Result& result) {
  std::vector<std::string> lines;
  for (const auto& warning : result.warnings) lines.push_back(std::to_string(warning.line) + ": " + warning.message);
  return lines;
}

std::vector<std::string> formattedNames(const VCardReader::Result& result) {
  std::vector<std::string> names;
  for (const Contact& contact : result.contacts) names.push_back(contact.formattedName);
  return names;
}

std::vector<std::string> phoneTexts(const Contact& contact) {
  std::vector<std::string> texts;
  // A preference of 0 means none was given and adds no suffix; the text 1 with preference 1
  // becomes "1 pref1".
  for (const auto& phone : contact.phones) texts.push_back(phone.text + (phone.preference ? " pref" + std::to_string(phone.preference) : ""));
  return texts;
}

TEST(VCardReaderFixtures, Version21QuotedPrintableInIso88591) {
  auto result = readFixture("v21-quoted-printable-latin1.vcf");
  EXPECT_TRUE(result.warnings.empty());
  ASSERT_EQ(result.contacts.size(), 1u);
  const Contact& card = result.contacts[0];
  EXPECT_EQ(card.line, 1);
  EXPECT_EQ(card.givenName, "J\u00fcrgen");
  EXPECT_EQ(card.familyName, "M\u00fcller");
  EXPECT_EQ(card.formattedName, "J\u00fcrgen M\u00fcller");
  // Numbers stay in file order: the preferred one comes second and is not moved to the front.
  EXPECT_EQ(phoneTexts(card), (std::vector<std::string>{"+49 170 1234567", "+49 (30) 901820 pref1"}));
  ASSERT_EQ(card.emails.size(), 1u);
  EXPECT_EQ(card.emails[0].address, "juergen@example.de");
  EXPECT_EQ(card.emails[0].types, (std::vector<std::string>{"INTERNET", "HOME"}));
}

TEST(VCardReaderFixtures, Version30FoldedBase64JpegAndGroupedLabels) {
  auto result = readFixture("v30-folded-jpeg-grouped-labels.vcf");
  EXPECT_TRUE(result.warnings.empty());
  ASSERT_EQ(result.contacts.size(), 1u);
  const Contact& card = result.contacts[0];
  EXPECT_EQ(card.givenName, "Adaeze");
  EXPECT_EQ(card.familyName, "Okafor");
  ASSERT_EQ(card.emails.size(), 3u);
  EXPECT_EQ(card.emails[0].address, "ada@climbing.example");
  // A label is tied to an address by their shared group, not by position, so it does not carry
  // over to the next email.
  EXPECT_EQ(card.emails[0].customLabel, "Climbing club");
  EXPECT_EQ(card.emails[1].customLabel, std::nullopt);
  EXPECT_EQ(card.emails[2].address, "ada@example.net");
  EXPECT_EQ(card.emails[2].customLabel, std::nullopt) << "item2 has no X-ABLabel";
  EXPECT_EQ(phoneTexts(card), (std::vector<std::string>{"+234 803 123 4567", "+234 1 234 5678 pref1"}));
  ASSERT_TRUE(card.photo);
  EXPECT_EQ(card.photo->kind, Photo::Kind::Inline);
  EXPECT_EQ(card.photo->line, 12);
  // FF D8 opens a JPEG and FF D9 closes it, so the checks below cover both ends of the decoded
  // data. This one must be fatal, as size() - 2 would wrap around on an empty vector.
  ASSERT_GE(card.photo->bytes.size(), 4u);
  EXPECT_EQ(card.photo->bytes[0], 0xFF);
  EXPECT_EQ(card.photo->bytes[1], 0xD8);
  EXPECT_EQ(card.photo->bytes[card.photo->bytes.size() - 2], 0xFF) << "the last folded piece is in";
  EXPECT_EQ(card.photo->bytes.back(), 0xD9);
}

TEST(VCardReaderFixtures, PhoneExportWithCrCrLfEndingsBlankLinesAndAFoldedJpeg) {
  auto result = readFixture("v30-phone-export-cr-cr-lf.vcf");
  EXPECT_EQ(warningsOf(result), std::vector<std::string>{});
  EXPECT_EQ(formattedNames(result), (std::vector<std::string>{"Chidi Nwosu", "Amara Eze"}));
  ASSERT_EQ(result.contacts.size(), 2u);
  const Contact& card = result.contacts[0];
  EXPECT_EQ(card.givenName, "Chidi");
  EXPECT_EQ(phoneTexts(card), (std::vector<std::string>{"+234 802 555 0142"}));
  ASSERT_EQ(card.emails.size(), 1u) << "the property after the photo and a blank line is read";
  EXPECT_EQ(card.emails[0].address, "chidi@example.ng");
  ASSERT_TRUE(card.photo);
  EXPECT_EQ(card.photo->kind, Photo::Kind::Inline);
  EXPECT_EQ(card.photo->line, 8);
  EXPECT_EQ(card.photo->bytes.size(), 361u) << "every folded piece is in";
  EXPECT_EQ(card.photo->bytes.front(), 0xFF);
  EXPECT_EQ(card.photo->bytes.back(), 0xD9);
  // Blank lines and folded pieces count towards the number, so it still points to the card's BEGIN
  // in the file.
  EXPECT_EQ(result.contacts[1].line, 19);
}

TEST(VCardReaderFixtures, Version40DataUriPngAndTelUris) {
  auto result = readFixture("v40-data-png.vcf");
  EXPECT_TRUE(result.warnings.empty());
  ASSERT_EQ(result.contacts.size(), 1u);
  const Contact& card = result.contacts[0];
  EXPECT_EQ(card.givenName, "Marie-\u00c8ve");
  EXPECT_EQ(card.familyName, "Tremblay");
  // A tel: URI is kept as written, with its ext part, and not turned into a plain number.
  EXPECT_EQ(phoneTexts(card),
            (std::vector<std::string>{"tel:+1-418-555-0199", "tel:+1-418-555-0100;ext=102 pref1"}));
  ASSERT_EQ(card.emails.size(), 2u);
  EXPECT_EQ(card.emails[0].types, (std::vector<std::string>{"home"}));
  ASSERT_TRUE(card.photo);
  EXPECT_EQ(card.photo->kind, Photo::Kind::Inline);
  ASSERT_GE(card.photo->bytes.size(), 8u);
  // The PNG signature is 8 bytes long: byte 0 is 0x89, and bytes 1 to 3 are these letters.
  EXPECT_EQ(std::string(card.photo->bytes.begin() + 1, card.photo->bytes.begin() + 4), "PNG");
}

TEST(VCardReaderFixtures, CardsWithoutNOrWithAnEmptyOne) {
  auto result = readFixture("without-n.vcf");
  EXPECT_TRUE(result.warnings.empty());
  ASSERT_EQ(result.contacts.size(), 2u);
  EXPECT_EQ(result.contacts[0].formattedName, "Bea");
  // The name parts are not filled in from FN.
  EXPECT_EQ(result.contacts[0].givenName, "");
  EXPECT_EQ(result.contacts[1].formattedName, "Dr. Kim Park");
  EXPECT_EQ(result.contacts[1].familyName, "");
  EXPECT_EQ(result.contacts[1].line, 6);
}

TEST(VCardReaderFixtures, CardWithoutPhoneIsRead) {
  auto result = readFixture("without-phone.vcf");
  EXPECT_EQ(formattedNames(result), (std::vector<std::string>{"Rui Silva", "In\u00eas Costa"}));
  EXPECT_TRUE(result.contacts[0].phones.empty());
}

TEST(VCardReaderFixtures, MalformedCardsBetweenGoodOnesAreSkippedWithTheirLines) {
  auto result = readFixture("malformed-between.vcf");
  std::vector<std::string> families;
  for (const Contact& contact : result.contacts) families.push_back(contact.familyName);
  EXPECT_EQ(families, (std::vector<std::string>{"One", "Three", "Five", "Seven"}));
  EXPECT_EQ(warningsOf(result), (std::vector<std::string>{
                                    "9: not a property (no ':'); the card of line 6 is skipped",
                                    "17: no END:VCARD before the next BEGIN:VCARD at line 21; the card of line 17 is skipped",
                                    "27: unsupported vCard version 9.9; the card of line 26 is skipped",
                                    "36: no END:VCARD before the end of the file; the card of line 36 is skipped",
                                }));
}

TEST(VCardReaderFixtures, NonUtf8FileWithoutCharsetIsWindows1252) {
  auto result = readFixture("windows-1252-without-charset.vcf");
  ASSERT_EQ(result.contacts.size(), 1u);
  EXPECT_EQ(result.contacts[0].givenName, "Ren\u00e9e");
  // U+2019 is byte 0x92 in Windows-1252; read as ISO-8859-1, that byte would be a control
  // character.
  EXPECT_EQ(result.contacts[0].familyName, "O\u2019Connor");
}

// Rules shown by a few lines each.
TEST(VCardReader, ReadsCardsAsRealProgramsWriteThem) {
  struct Case {
    const char* rule;
    // In a 2.1 card an agent is a nested BEGIN to END block, so the inner END must not close the
    // outer card: otherwise Boss would end early and its TEL would be text outside a card. In 3.0
    // the agent is one escaped value on a single line, and its BEGIN:VCARD opens nothing. Cards
    // without VERSION are read too.
    std::string text;
    std::vector<std::string> names;
    std::vector<std::string> warnings;
  } cases[] = {
      {"several cards and versions, any case",
       "begin:vcard\nversion:2.1\nfn:A\nend:vcard\nBEGIN:VCARD\nVERSION:4.0\nFN:B\nEND:VCARD\n"
       "Begin:VCard\nVersion:3.0\nFn:C\nEnd:VCard\n",
       {"A", "B", "C"},
       {}},
      {"a 2.1 agent's card is skipped with its own lines",
       "BEGIN:VCARD\nVERSION:2.1\nFN:Boss\nAGENT:\nBEGIN:VCARD\nVERSION:2.1\nFN:Assistant\nEND:VCARD\n"
       "TEL:1\nEND:VCARD\n",
       {"Boss"},
       {}},
      {"a 3.0 agent is a value",
       "BEGIN:VCARD\nVERSION:3.0\nFN:Boss\nAGENT:BEGIN:VCARD\\nFN:Assistant\\nEND:VCARD\nEND:VCARD\n",
       {"Boss"},
       {}},
      {"escapes in FN", "BEGIN:VCARD\nVERSION:3.0\nFN:Smith\\, John\\; Jr.\nEND:VCARD\n", {"Smith, John; Jr."}, {}},
      {"charset on a quoted-printable UTF-8 name",
       "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Zo=C3=AB\nEND:VCARD\n",
       {"Zo\u00eb"},
       {}},
      {"UTF-8 byte order mark", "\xEF\xBB\xBF" "BEGIN:VCARD\nVERSION:3.0\nFN:Bom\nEND:VCARD\n", {"Bom"}, {}},
      {"an unknown charset skips the card",
       "BEGIN:VCARD\nVERSION:3.0\nFN;CHARSET=KLINGON:x\nEND:VCARD\nBEGIN:VCARD\nFN:Next\nEND:VCARD\n",
       {"Next"},
       {"3: FN: unknown character set KLINGON; the card of line 1 is skipped"}},
      {"text outside cards and a stray END",
       "hello\nworld\nBEGIN:VCARD\nFN:In\nEND:VCARD\nEND:VCARD\n",
       {"In"},
       {"1: text outside a card ignored", "6: END:VCARD without a BEGIN:VCARD"}},
      {"a bad line in a nested card does not matter",
       "BEGIN:VCARD\nFN:Outer\nAGENT:\nBEGIN:VCARD\nnonsense\nEND:VCARD\nEND:VCARD\n",
       {"Outer"},
       {}},
  };
  for (const Case& c : cases) {
    auto result = VCardReader::read(c.text);
    EXPECT_EQ(formattedNames(result), c.names) << c.rule;
    EXPECT_EQ(warningsOf(result), c.warnings) << c.rule;
  }
}

TEST(VCardReader, ReadsUtf16Files) {
  // FF FE is the little-endian byte order mark, so the low byte comes first in each pair below: F
  // becomes 46 00.
  std::string utf16 = "\xFF\xFE";
  // The braces append exactly two chars, which keeps the zero byte; a C string would end at it.
  // The cast is needed because unsigned char to char is a narrowing conversion inside braces.
  for (unsigned char c : std::string("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Zo")) utf16 += {static_cast<char>(c), '\0'};
  // U+00EB is the pair EB 00. It is added apart from the loops, which would widen the two bytes of
  // its UTF-8 form into two separate characters.
  utf16 += {'\xEB', '\0'};
  for (char c : std::string("\r\nEND:VCARD\r\n")) utf16 += {c, '\0'};
  auto result = VCardReader::read(utf16);
  EXPECT_EQ(formattedNames(result), (std::vector<std::string>{"Zo\u00eb"}));
}

TEST(VCardReader, PhotosInlineByUrlOrUnreadable) {
  struct Case {
    const char* property;
    Photo::Kind kind;
    // Holds the address for Reference and the reason for Unreadable.
    std::string text;
  } cases[] = {
      {"PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/", Photo::Kind::Inline, ""},
      {"PHOTO;encoding=b;type=png:iVBORw==", Photo::Kind::Inline, ""},
      {"PHOTO:data:image/png;base64,iVBORw==", Photo::Kind::Inline, ""},
      {"PHOTO;VALUE=URL:http://example.com/me.jpg", Photo::Kind::Reference, "http://example.com/me.jpg"},
      {"PHOTO;VALUE=uri:https://example.com/me.png", Photo::Kind::Reference, "https://example.com/me.png"},
      {"PHOTO:https://example.com/me.png", Photo::Kind::Reference, "https://example.com/me.png"},
      {"PHOTO;ENCODING=b:not*base64", Photo::Kind::Unreadable, "the photo is not valid base64"},
      {"PHOTO:data:image/png;base64", Photo::Kind::Unreadable, "the photo's data: URI without a comma before its data"},
  };
  for (const Case& c : cases) {
    auto result = VCardReader::read("BEGIN:VCARD\nVERSION:3.0\nFN:P\n" + std::string(c.property) + "\nEND:VCARD\n");
    ASSERT_EQ(result.contacts.size(), 1u) << c.property;
    const auto& photo = result.contacts[0].photo;
    ASSERT_TRUE(photo) << c.property;
    EXPECT_EQ(photo->kind, c.kind) << c.property;
    EXPECT_EQ(photo->text, c.text) << c.property;
    EXPECT_EQ(photo->line, 4) << c.property;
  }
}

TEST(VCardReader, AnInlinePhotoWinsOverAnEarlierUrl) {
  auto result = VCardReader::read(
      "BEGIN:VCARD\nFN:P\nPHOTO;VALUE=uri:http://example.com/a.jpg\nPHOTO;ENCODING=b:/9j/\nPHOTO;ENCODING=b:iVBO\n"
      "END:VCARD\n");
  ASSERT_EQ(result.contacts.size(), 1u);
  ASSERT_TRUE(result.contacts[0].photo);
  EXPECT_EQ(result.contacts[0].photo->line, 4);
}

TEST(VCardReader, PreferenceFromPrefParameterOrType) {
  auto result = VCardReader::read(
      "BEGIN:VCARD\nFN:P\nTEL:0\nTEL;PREF=3:3\nTEL;TYPE=cell,pref:1\nTEL;PREF=x:100\nTEL;pref:bare\nEND:VCARD\n");
  ASSERT_EQ(result.contacts.size(), 1u);
  // PREF=3 gives 3, the type pref gives 1 whether named or bare, and a PREF that is no number
  // counts as 100, the lowest rank in vCard 4.0.
  EXPECT_EQ(phoneTexts(result.contacts[0]), (std::vector<std::string>{"0", "3 pref3", "1 pref1", "100 pref100", "bare pref1"}));
}

TEST(VCardReader, AnOverlongPhotoIsLeftOutAndAnyOtherOverlongLineSkipsItsCard) {
  // Of a 3000 x 3000 pixel JPEG of 1.2 MB, folded as phones write it.
  std::string photo = "/9j/" + std::string(1'600'000, 'A');
  std::string folded;
  // Each piece is CRLF, one space and up to 74 characters, which makes lines of 75. The 1,600,004
  // characters give 21,622 pieces, the last of 50, and unfold to more than 1 MiB (1,048,576).
  for (std::size_t i = 0; i < photo.size(); i += 74) folded += "\r\n " + photo.substr(i, 74);
  struct Case {
    const char* rule;
    // The row with PHO and TO on separate lines shows that the property is recognised by its
    // unfolded name.
    std::string property;
    std::vector<std::string> names;
    // An overlong photo yields no warning, since its reason sits on the contact; an overlong note
    // loses the contact, so the warning has to tell of it.
    std::vector<std::string> warnings;
  } cases[] = {
      {"a photo", "PHOTO;ENCODING=b;TYPE=JPEG:" + folded, {"Big", "Small"}, {}},
      {"a photo on one line", "PHOTO:data:image/jpeg;base64," + photo, {"Big", "Small"}, {}},
      {"a note", "NOTE:" + folded,
       {"Small"},
       {"4: line longer than 1 MiB once unfolded; the card of line 1 is skipped"}},
      {"a photo whose name is folded", "PHO\r\n TO;ENCODING=b:" + folded, {"Big", "Small"}, {}},
  };
  for (const Case& c : cases) {
    auto result = VCardReader::read("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Big\r\n" + c.property +
                                    "\r\nTEL:1\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:Small\r\nEND:VCARD\r\n");
    EXPECT_EQ(formattedNames(result), c.names) << c.rule;
    EXPECT_EQ(warningsOf(result), c.warnings) << c.rule;
    // Where the note has cost the first card, contacts[0] is Small and has no photo to check.
    if (c.names.size() != 2) continue;
    const Contact& big = result.contacts[0];
    EXPECT_EQ(phoneTexts(big), std::vector<std::string>{"1"}) << c.rule << ": the lines after the photo are read";
    ASSERT_TRUE(big.photo) << c.rule;
    EXPECT_EQ(big.photo->kind, Photo::Kind::Unreadable) << c.rule;
    EXPECT_EQ(big.photo->text, "the photo is longer than 1 MiB once unfolded") << c.rule;
    EXPECT_EQ(big.photo->line, 4) << c.rule;
  }
}

TEST(VCardReader, RefusesOverlargeFiles) {
  fs::path big = fs::temp_directory_path() / ("tapdeck-vcard-big-" + std::to_string(getpid()) + ".vcf");
  {
    // The enclosing block closes and flushes the stream before readFile looks at the size.
    std::ofstream out(big, std::ios::binary);
    // Seeking to the limit and writing one byte makes a file of 67108864 + 1 bytes without writing
    // out 64 MiB.
    out.seekp(static_cast<std::streamoff>(VCardReader::kMaxFileBytes));
    out.put('\n');
  }
  std::string error;
  EXPECT_FALSE(VCardReader::readFile(big, error));
  EXPECT_EQ(error, "larger than 64 MiB (67108865 bytes)");
  fs::remove(big);
  // The error string still holds the previous message, so this failure must overwrite it, not add
  // to it.
  EXPECT_FALSE(VCardReader::readFile(kData / "no-such.vcf", error));
  EXPECT_EQ(error, "no such file");
}

}  // namespace
