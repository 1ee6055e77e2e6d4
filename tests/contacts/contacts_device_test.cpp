/*
 * Runs ContactsDevice::write on vCard files and checks the result by reading it back: the address
 * book, the thumbnails stored beside it and the speed dial property list. Each test has its own
 * temporary folder as the device root. write() fills that root and renews the report, and the
 * reading helpers then open the files under the same root, so they are of use only after a write
 * that succeeded. People are looked up by record id, counted from 1 in the order of the cards, and
 * favourites point to them by that id. Failing input is checked the other way round: an exact
 * error and a root still empty.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "addressbook/AddressBook.h"
#include "foundation/PropertyList.h"
#include "libs/contacts/ContactsDevice.h"
#include "ui/ImageDecoding.h"

namespace {

namespace fs = std::filesystem;
using contacts::ContactsDevice;

// Goes two folders up from this suite's data and across to the vCard fixtures, so the two data
// folders must keep their relative places. TAPDECK_TEST_DATA_DIR must not end in a slash, because
// the first parent_path() would then drop only the slash.
const fs::path kFixtures = fs::path(TAPDECK_TEST_DATA_DIR).parent_path().parent_path() / "vcard/data";
const fs::path kData = TAPDECK_TEST_DATA_DIR;

class ContactsDeviceTest : public ::testing::Test {
 protected:
  ContactsDeviceTest() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running at the same time apart, and the counter keeps the
    // tests within one process apart.
    root_ = fs::temp_directory_path() / ("tapdeck-contacts-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(root_);
  }
  ~ContactsDeviceTest() override {
    // With an error_code remove_all reports failure instead of throwing, and an exception leaving
    // a destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // The report is cleared first so that warnings and errors of an earlier call do not show up in
  // the checks of this one; some tests write several times.
  bool write(const fs::path& file, const std::string& favourites = "all") {
    report_ = {};
    return ContactsDevice::write({file, favourites}, root_, report_);
  }

  // Opens the files anew on each call, so a test that writes again reads what the latest write
  // left.
  std::shared_ptr<addressbook::AddressBook> book() const {
    return addressbook::AddressBook::open(root_ / "User/Library/AddressBook/AddressBook.sqlitedb",
                                          root_ / "User/Library/AddressBook/AddressBookImages.sqlitedb");
  }

  // "value abuid" per favourite, after checking each one's EntryType is the number 0.
  std::vector<std::string> favourites() const {
    auto root = foundation::readPropertyListFile(root_ / "User/Library/Preferences/com.apple.mobilephone.speeddial.plist");
    std::vector<std::string> entries;
    // Problems come back as a text in the list, since ASSERT macros cannot be used in a function
    // that returns a value. The text then fails the caller's comparison and is printed with it.
    if (!root || !root->asArray()) return {"(not an array)"};
    for (const auto& entry : *root->asArray()) {
      if (!entry->asDictionary()) return {"(an entry is not a dictionary)"};
      auto kind = entry->objectForKey("EntryType");
      auto person = entry->objectForKey("ABUid");
      auto number = entry->objectForKey("Value");
      if (!kind || !person || !number || !number->asString()) return {"(an entry lacks a key)"};
      EXPECT_EQ(*kind, *foundation::Value::integer(0));
      EXPECT_EQ(person->type(), foundation::Value::Type::Integer);
      // The last word is the record id: "+1 555 0102 2" is the number +1 555 0102 of person 2.
      entries.push_back(*number->asString() + " " + std::to_string(person->integerValue()));
    }
    return entries;
  }

  // The text of a name or label read from the book, or `none`.
  static std::string text(const foundation::ValuePtr& value, const char* none) {
    return value && value->asString() ? *value->asString() : none;
  }

  std::vector<std::string> names() const {
    std::vector<std::string> list;
    auto addressBook = book();
    // Stops at the first id without a person, so the ids must run from 1 without gaps for the list
    // to be complete.
    for (std::int32_t id = 1; auto person = addressBook->person(id); ++id) {
      list.push_back(text(person->first, "-") + " / " + text(person->last, "-"));
    }
    return list;
  }

  std::vector<std::string> emails(std::int32_t id) const {
    std::vector<std::string> list;
    for (const auto& value : book()->multiValues(id, addressbook::kEmailMultiValueProperty)) {
      list.push_back(text(value.label, "(none)") + " " + text(value.value, "(none)"));
    }
    return list;
  }

  std::optional<std::pair<int, int>> thumbnailSize(std::int32_t id) const {
    auto data = book()->imageData(id, 0);
    if (!data) return std::nullopt;
    auto header = ui::inspectImage(*data);
    // A size of -1 x -1 tells stored data that is not a readable image from no stored data, which
    // gives nullopt.
    if (!header) return std::make_pair(-1, -1);
    return std::make_pair(header->width, header->height);
  }

  fs::path root_;
  ContactsDevice::Report report_;
};

TEST_F(ContactsDeviceTest, Version30CardWithPhotoAndLabels) {
  ASSERT_TRUE(write(kFixtures / "v30-folded-jpeg-grouped-labels.vcf")) << report_.error;
  EXPECT_TRUE(report_.warnings.empty());
  EXPECT_EQ(names(), (std::vector<std::string>{"Adaeze / Okafor"}));
  // The custom label is stored as plain text, while the standard ones carry the address book's
  // _$!< >!$_ wrapping.
  EXPECT_EQ(emails(1), (std::vector<std::string>{"Climbing club ada@climbing.example", "_$!<Work>!$_ a.okafor@example.com",
                                                 "_$!<Home>!$_ ada@example.net"}));
  EXPECT_EQ(favourites(), (std::vector<std::string>{"+234 1 234 5678 1"}));
  EXPECT_EQ(thumbnailSize(1), std::make_pair(320, 240));
  EXPECT_EQ(ui::imageFormatOf(*book()->imageData(1, 0)), ui::ImageFormat::Jpeg);
}

TEST_F(ContactsDeviceTest, Version40CardWithDataUriPngAndTelUri) {
  ASSERT_TRUE(write(kFixtures / "v40-data-png.vcf")) << report_.error;
  EXPECT_EQ(names(), (std::vector<std::string>{"Marie-\u00c8ve / Tremblay"}));
  EXPECT_EQ(emails(1), (std::vector<std::string>{"_$!<Home>!$_ marie@example.ca", "_$!<Work>!$_ m.tremblay@example.qc.ca"}));
  // The card gives the number as a tel: URI; the favourite holds the bare number, a comma and the
  // extension 102, and the final 1 is the person's id.
  EXPECT_EQ(favourites(), (std::vector<std::string>{"+1-418-555-0100,102 1"}));
  EXPECT_EQ(thumbnailSize(1), std::make_pair(160, 320));
}

TEST_F(ContactsDeviceTest, PeopleAndFavouritesOfEachFixture) {
  using Lines = std::vector<std::string>;
  // The cases share one root, so each write must also replace the people and favourites of the
  // case before it, with ids starting again from 1.
  struct Case {
    const char* fixture;
    const char* favourites;
    Lines names;
    // In the order of the choice, not of the cards: "good seven, Good Three" gives person 4 before
    // person 2. Someone without a number stays in the book but is no favourite, which is why Inês
    // is the only one chosen from her file and still has id 2.
    Lines chosen;
  } cases[] = {
      {"v21-quoted-printable-latin1.vcf", "all", {"J\u00fcrgen / M\u00fcller"}, {"+49 (30) 901820 1"}},
      {"without-n.vcf", "all", {"Bea / -", "Dr. Kim Park / -"}, {"+1 555 0101 1", "+1 555 0102 2"}},
      {"without-phone.vcf", "all", {"Rui / Silva", "In\u00eas / Costa"}, {"+351 21 000 0000 2"}},
      {"malformed-between.vcf", "all", {"Good / One", "Good / Three", "Good / Five", "Good / Seven"},
       {"111 1", "333 2", "555 3", "777 4"}},
      {"malformed-between.vcf", "2", {"Good / One", "Good / Three", "Good / Five", "Good / Seven"},
       {"111 1", "333 2"}},
      {"malformed-between.vcf", "good seven, Good Three", {"Good / One", "Good / Three", "Good / Five", "Good / Seven"},
       {"777 4", "333 2"}},
      {"windows-1252-without-charset.vcf", "all", {"Ren\u00e9e / O\u2019Connor"}, {"+353 1 555 0100 1"}},
      {"v30-phone-export-cr-cr-lf.vcf", "all", {"Chidi / Nwosu", "Amara / Eze"},
       {"+234 802 555 0142 1", "+234 803 555 0177 2"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(write(kFixtures / c.fixture, c.favourites)) << c.fixture << ": " << report_.error;
    EXPECT_EQ(names(), c.names) << c.fixture;
    EXPECT_EQ(favourites(), c.chosen) << c.fixture << " " << c.favourites;
  }
}

TEST_F(ContactsDeviceTest, SkippedCardsAreReportedWithFileAndLine) {
  fs::path file = kFixtures / "malformed-between.vcf";
  ASSERT_TRUE(write(file));
  // Must stop the test when it fails, because the next line reads the first warning.
  ASSERT_EQ(report_.warnings.size(), 4u);
  EXPECT_EQ(report_.warnings[0], file.string() + ":9: not a property (no ':'); the card of line 6 is skipped");
}

TEST_F(ContactsDeviceTest, PhotosByUrlOrThatDoNotDecodeAreLeftOutWithAWarning) {
  fs::path file = kData / "photos-left-out.vcf";
  ASSERT_TRUE(write(file)) << report_.error;
  EXPECT_EQ(report_.warnings,
            (std::vector<std::string>{
                file.string() + ":5: the photo is given by URL (https://example.com/by-url.jpg); the card of line 1 "
                                "(By URL) is kept without a photo",
                file.string() + ":11: the photo does not decode, or is larger than 4096 pixels a side or 16 M pixels in "
                                "all; the card of line 7 (Too Wide) is kept without a photo",
                file.string() + ":17: the photo is neither PNG nor JPEG; the card of line 13 (Not A Picture) is kept "
                                "without a photo",
                file.string() + ":23: the photo is not valid base64; the card of line 19 (Bad Base64) is kept without "
                                "a photo",
            }));
  for (std::int32_t id = 1; id <= 4; ++id) EXPECT_EQ(thumbnailSize(id), std::nullopt) << id;
  // Shows that the four people are still written, each with a number, although none of them has a
  // photo.
  EXPECT_EQ(favourites().size(), 4u);
}

TEST_F(ContactsDeviceTest, APhotoLongerThanTheLineLimitIsLeftOutAndItsPersonKept) {
  // The size of a 3000 x 3000 pixel JPEG of 1.2 MB; written here rather than kept as a fixture.
  fs::path file = root_.parent_path() / (root_.filename().string() + "-big-photo.vcf");
  {
    std::ofstream out(file, std::ios::binary);
    out << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Okafor;Ada;;;\r\nFN:Ada Okafor\r\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/";
    // Each turn adds a folded line: the line break and the space go away on unfolding and 74
    // characters stay. That makes 22,000 x 74 = 1,628,000 characters of base64, well over the
    // limit of 1 MiB (1,048,576).
    for (int i = 0; i < 22'000; ++i) out << "\r\n " << std::string(74, 'A');
    out << "\r\nTEL:+1 555 0100\r\nEMAIL:ada@example.org\r\nEND:VCARD\r\n";
  }
  ASSERT_TRUE(write(file)) << report_.error;
  EXPECT_EQ(report_.warnings, (std::vector<std::string>{file.string() + ":5: the photo is longer than 1 MiB once "
                                                                        "unfolded; the card of line 1 (Ada Okafor) is "
                                                                        "kept without a photo"}));
  EXPECT_EQ(names(), (std::vector<std::string>{"Ada / Okafor"}));
  // The email and the number come after the photo in the card, so finding them shows that reading
  // goes on behind the overlong property. An address without a type gets the label Other.
  EXPECT_EQ(emails(1), (std::vector<std::string>{"_$!<Other>!$_ ada@example.org"}));
  EXPECT_EQ(favourites(), (std::vector<std::string>{"+1 555 0100 1"}));
  EXPECT_EQ(thumbnailSize(1), std::nullopt);
  fs::remove(file);
}

TEST_F(ContactsDeviceTest, NothingIsWrittenWhenTheFileOrTheChoiceFails) {
  // Kept outside the root, which has to be empty when the cases are checked.
  fs::path empty = root_.parent_path() / (root_.filename().string() + "-empty.vcf");
  { std::ofstream(empty) << "no cards here\n"; }
  // The first two cases fail on the file and the others on the choice of favourites, after a file
  // that can be read. "Ines" does not match "Inês", as accents count, but it is near enough to be
  // suggested.
  struct Case {
    fs::path file;
    const char* favourites;
    std::string error;
  } cases[] = {
      {empty, "all", empty.string() + ": no readable card"},
      {kFixtures / "no-such.vcf", "all", (kFixtures / "no-such.vcf").string() + ": no such file"},
      {kFixtures / "without-phone.vcf", "Rui Silva",
       (kFixtures / "without-phone.vcf").string() + ": \"Rui Silva\" has no phone number"},
      {kFixtures / "without-phone.vcf", "Ines Costa",
       (kFixtures / "without-phone.vcf").string() + ": no card is named \"Ines Costa\"; close: In\u00eas Costa"},
      {kFixtures / "without-phone.vcf", ",", "the favourites list has no name"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(write(c.file, c.favourites)) << c.file;
    EXPECT_EQ(report_.error, c.error);
    // The root exists from the constructor on, so this also fails if write() leaves behind no more
    // than an empty subfolder.
    EXPECT_TRUE(fs::is_empty(root_)) << c.file;
  }
  fs::remove(empty);
}

}  // namespace
