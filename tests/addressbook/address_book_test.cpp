/*
 * Checks the address book's lookup functions against database files made in a temporary folder.
 * The fixture makes that folder the sole layer of the shared device root, so a book created with
 * null arguments reads the files there, and puts the old layers back afterwards. Two makers, one
 * using the builder and one the sqlite3 shell, lay down the same three people: Ann is 1, Bo is 2
 * and Chen is 3. Tests that look people up first make the files, in some cases damage, lock or
 * change them, and then open a handle. The sqlite3 command has to be on the path.
 */
#include "addressbook/ABAddressBook.h"
#include "addressbook/AddressBookBuilder.h"
#include "foundation/DeviceRoot.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace addressbook {
namespace {

namespace fs = std::filesystem;

using Entry = std::pair<std::optional<std::string>, std::optional<std::string>>;
using Entries = std::vector<Entry>;

// The same seven bytes as the format 0 blob in buildWithShell, so one expectation serves both
// makers. The zero in the middle would show up a read that takes the blob for a C string.
const foundation::Data kAnnThumbnail = {0x89, 'P', 'N', 'G', 0x00, 0xFF, 0x10};

// Null and values that are not strings both become nullopt, which keeps a missing text apart from
// an empty one in the comparisons.
std::optional<std::string> text(const foundation::ValuePtr& value) {
  if (!value || !value->asString()) return std::nullopt;
  return *value->asString();
}

// Goes through the public count and index functions. A null multi-value counts 0 and so gives an
// empty list too; a test that must tell null from empty compares the pointer itself.
Entries entriesOf(const MultiValueRef& values) {
  Entries entries;
  for (std::int64_t i = 0; i < ABMultiValueGetCount(values); ++i) {
    entries.emplace_back(text(ABMultiValueCopyLabelAtIndex(values, i)), text(ABMultiValueCopyValueAtIndex(values, i)));
  }
  return entries;
}

// A file that cannot be opened gives an empty vector, so two equal reads do not prove that the
// file exists; the comparison of folder names covers that.
std::vector<std::uint8_t> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists one level of the folder, which is where SQLite would put side files such as -wal and -shm
// next to a database.
std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The same people, written once with the builder and once by the sqlite3 shell from SQL text.
void buildWithBuilder(const fs::path& root) {
  // The tests look people up by number, so Ann, Bo and Chen must be added in this order. Ann's
  // phone goes in between her emails, so her email list has to be picked by property and still
  // keep its order.
  AddressBookBuilder builder;
  std::int32_t ann = builder.addPerson("Ann", "Baker");
  builder.addEmail(ann, "_$!<Home>!$_", "ann@home.example");
  builder.addPhone(ann, "_$!<Mobile>!$_", "555-0100");
  builder.addEmail(ann, "_$!<Home>!$_", "ann.b@home.example");
  builder.addEmail(ann, "_$!<Work>!$_", "ann@work.example");
  builder.setThumbnail(ann, kAnnThumbnail);
  std::int32_t bo = builder.addPerson("Bo", std::nullopt);
  builder.addEmail(bo, std::nullopt, "bo@example.com");
  builder.addPerson(std::nullopt, "Chen");
  // A failed ASSERT leaves this helper but not the test that called it, which carries on with
  // whatever files there are.
  ASSERT_TRUE(builder.write(root));
}

// Feeds the SQL through a script file, so its quotes and $ signs are not parsed by the command
// shell. The paths are put in single quotes and must not contain one themselves.
void runShell(const fs::path& database, const std::string& sql) {
  fs::path script = database.string() + ".sql";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before sqlite3 reads it.
  std::ofstream(script) << sql;
  std::string command = "sqlite3 '" + database.string() + "' < '" + script.string() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // Removed so that the folder holds just the databases when a test lists its names.
  fs::remove(script);
}

// Written the way the device writes: write-ahead logging, label rows out of insertion order, extra columns.
void buildWithShell(const fs::path& root) {
  // SQLite creates a missing database file but not its folder, so the folder has to be there
  // first.
  fs::path folder = root / "User/Library/AddressBook";
  fs::create_directories(folder);
  // The label column holds a ROWID of ABMultiValueLabel: UID 20 has label 9 and so reads as Home,
  // and UID 31 has 7 and reads as Work. Property 4 rows are read back as emails and property 3
  // rows as phones. Write-ahead logging stays set in the file after the shell exits, so an
  // ordinary later connection would make side files, which LeavesTheFilesAsTheyWere looks for.
  runShell(folder / "AddressBook.sqlitedb", R"sql(
PRAGMA journal_mode=WAL;
CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, First TEXT, Last TEXT, Middle TEXT,
  Organization TEXT, Kind INTEGER, CreationDate INTEGER);
CREATE TABLE ABMultiValue (UID INTEGER PRIMARY KEY, record_id INTEGER, property INTEGER,
  identifier INTEGER, label INTEGER, value TEXT, guid TEXT);
CREATE TABLE ABMultiValueLabel (value TEXT, UNIQUE(value));
INSERT INTO ABMultiValueLabel (ROWID, value) VALUES (7, '_$!<Work>!$_'), (9, '_$!<Home>!$_'), (11, '_$!<Mobile>!$_');
INSERT INTO ABPerson (ROWID, First, Last, Organization) VALUES (1, 'Ann', 'Baker', 'Acme'), (2, 'Bo', NULL, NULL),
  (3, NULL, 'Chen', NULL);
INSERT INTO ABMultiValue (UID, record_id, property, identifier, label, value) VALUES
  (20, 1, 4, 0, 9, 'ann@home.example'),
  (21, 1, 3, 0, 11, '555-0100'),
  (25, 1, 4, 1, 9, 'ann.b@home.example'),
  (30, 2, 4, 0, NULL, 'bo@example.com'),
  (31, 1, 4, 2, 7, 'ann@work.example');
)sql");
  // Ann gets a second image row in format 5 with other bytes. A lookup that ignored the format
  // could return that one instead of the thumbnail.
  runShell(folder / "AddressBookImages.sqlitedb", R"sql(
PRAGMA journal_mode=WAL;
CREATE TABLE ABThumbnailImage (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, record_id INTEGER, format INTEGER,
  derived_from_format INTEGER, data BLOB, UNIQUE(record_id, format));
INSERT INTO ABThumbnailImage (record_id, format, derived_from_format, data) VALUES (1, 0, 0, X'89504E4700FF10');
INSERT INTO ABThumbnailImage (record_id, format, derived_from_format, data) VALUES (1, 5, 0, X'00');
)sql");
}

// Gives each test its own root folder. The device root is shared by the whole process, so the
// layers found at the start are kept in savedLayers_ and restored at the end; otherwise later
// tests would look in a removed folder.
class AddressBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/tapdeck-addressbook-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    savedLayers_ = foundation::DeviceRoot::shared().layers();
    foundation::DeviceRoot::shared().setLayers({root_});
  }
  void TearDown() override {
    foundation::DeviceRoot::shared().setLayers(savedLayers_);
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path folder() const { return root_ / "User/Library/AddressBook"; }
  fs::path peopleFile() const { return folder() / "AddressBook.sqlitedb"; }
  fs::path imagesFile() const { return folder() / "AddressBookImages.sqlitedb"; }

  // Tries the numbers of the three people the makers write, so a single one still found fails the
  // check.
  static void expectFindsNobody(const AddressBookRef& book) {
    for (std::int32_t id : {1, 2, 3}) EXPECT_EQ(ABAddressBookGetPersonWithRecordID(book, id), nullptr) << id;
  }

  fs::path root_;
  std::vector<fs::path> savedLayers_;
};

// The parameter is the maker function. Running one set of expectations on both kinds of file ties
// what the builder writes to the hand-written schema.
class SameAnswersTest : public AddressBookTest, public ::testing::WithParamInterface<void (*)(const fs::path&)> {};

// Has what is present and what is absent both read: Ann has every property asked for, Bo lacks a
// last name and a photo, and Chen lacks a first name and emails.
TEST_P(SameAnswersTest, AnswersTheLookupsOfTheRow) {
  GetParam()(root_);
  AddressBookRef book = ABAddressBookCreateWithOptions(nullptr, nullptr);

  RecordRef ann = ABAddressBookGetPersonWithRecordID(book, 1);
  ASSERT_NE(ann, nullptr);
  EXPECT_EQ(text(ABRecordCopyValue(ann, kABPersonFirstNameProperty)), "Ann");
  EXPECT_EQ(text(ABRecordCopyValue(ann, kABPersonLastNameProperty)), "Baker");
  // Two values under one label both come back, in stored order; labels keep their stored text.
  EXPECT_EQ(entriesOf(ABRecordCopyValue(ann, kABPersonEmailProperty)),
            (Entries{{"_$!<Home>!$_", "ann@home.example"},
                     {"_$!<Home>!$_", "ann.b@home.example"},
                     {"_$!<Work>!$_", "ann@work.example"}}));
  EXPECT_EQ(entriesOf(ABRecordCopyValue(ann, kABPersonPhoneProperty)), (Entries{{"_$!<Mobile>!$_", "555-0100"}}));
  auto thumbnail = ABPersonCopyImageDataWithFormat(ann, kABPersonImageFormatThumbnail);
  ASSERT_NE(thumbnail, nullptr);
  EXPECT_EQ(*thumbnail, kAnnThumbnail);

  RecordRef bo = ABAddressBookGetPersonWithRecordID(book, 2);
  ASSERT_NE(bo, nullptr);
  EXPECT_EQ(text(ABRecordCopyValue(bo, kABPersonFirstNameProperty)), "Bo");
  EXPECT_EQ(ABRecordCopyValue(bo, kABPersonLastNameProperty), nullptr);
  // A value stored without a label still comes back, with a null label in its place.
  EXPECT_EQ(entriesOf(ABRecordCopyValue(bo, kABPersonEmailProperty)), (Entries{{std::nullopt, "bo@example.com"}}));
  EXPECT_EQ(ABPersonCopyImageDataWithFormat(bo, kABPersonImageFormatThumbnail), nullptr);

  RecordRef chen = ABAddressBookGetPersonWithRecordID(book, 3);
  ASSERT_NE(chen, nullptr);
  EXPECT_EQ(ABRecordCopyValue(chen, kABPersonFirstNameProperty), nullptr);
  EXPECT_EQ(text(ABRecordCopyValue(chen, kABPersonLastNameProperty)), "Chen");
  // Someone without emails gets null here, not a multi-value with a count of 0.
  EXPECT_EQ(ABRecordCopyValue(chen, kABPersonEmailProperty), nullptr);

  // 0 and -1 lie just below the first number and 4 just past the last; the other two are the ends
  // of the 32-bit range.
  for (std::int32_t nobody : {0, -1, 4, INT32_MAX, INT32_MIN}) {
    EXPECT_EQ(ABAddressBookGetPersonWithRecordID(book, nobody), nullptr) << nobody;
  }
  // Repeated lookups on the one handle reuse its statements and give the same answers.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(text(ABRecordCopyValue(ABAddressBookGetPersonWithRecordID(book, 1), kABPersonFirstNameProperty)), "Ann");
  }
}

// Reads both databases through a handle and checks that the folder's names and the files' bytes
// stay the same.
TEST_P(SameAnswersTest, LeavesTheFilesAsTheyWere) {
  GetParam()(root_);
  auto peopleBefore = fileBytes(peopleFile());
  auto imagesBefore = fileBytes(imagesFile());
  auto namesBefore = namesIn(folder());
  {
    AddressBookRef book = ABAddressBookCreateWithOptions(nullptr, nullptr);
    RecordRef ann = ABAddressBookGetPersonWithRecordID(book, 1);
    ASSERT_NE(ann, nullptr);
    // The results of this call and the next are dropped; the calls are there so that both the
    // people file and the images file are really queried.
    ABRecordCopyValue(ann, kABPersonEmailProperty);
    ABPersonCopyImageDataWithFormat(ann, kABPersonImageFormatThumbnail);
    // Checked while the handle is alive, because SQLite usually deletes its side files when the
    // last connection closes and a later look would miss them. The second check, after the scope
    // has dropped book and person, catches files left behind.
    EXPECT_EQ(namesIn(folder()), namesBefore) << "side file while open";
  }
  EXPECT_EQ(namesIn(folder()), namesBefore);
  EXPECT_EQ(fileBytes(peopleFile()), peopleBefore);
  EXPECT_EQ(fileBytes(imagesFile()), imagesBefore);
}

// The function turns the parameter's index into the end of the test name, as in
// MadeBy/SameAnswersTest.LeavesTheFilesAsTheyWere/Shell. Its order must match that of the two
// makers.
INSTANTIATE_TEST_SUITE_P(MadeBy, SameAnswersTest, ::testing::Values(&buildWithBuilder, &buildWithShell),
                         [](const auto& param) { return param.index == 0 ? std::string("Builder") : std::string("Shell"); });

// A label is the ROWID of its text; only a stored integer can name one, as in a join on ROWID.
TEST_F(AddressBookTest, ALabelThatNamesNoLabelRowReadsAsNone) {
  buildWithShell(root_);
  // The column is declared INTEGER, so SQLite stores '7' and 7.0 as the integer 7, and those two
  // rows read as Work. 'work', 7.5 and the blob x'07' cannot be converted and keep their own
  // types, and 99 is an integer with no label row, so these four read as no label. Their values
  // must come back all the same.
  runShell(peopleFile(), R"sql(
INSERT INTO ABMultiValue (UID, record_id, property, label, value) VALUES
  (40, 3, 4, 99, 'gone'), (41, 3, 4, 'work', 'text'), (42, 3, 4, 7.5, 'real'), (43, 3, 4, '7', 'text seven'),
  (44, 3, 4, 7.0, 'real seven'), (45, 3, 4, x'07', 'blob'), (46, 3, 4, 9, 'home');
)sql");
  RecordRef chen = ABAddressBookGetPersonWithRecordID(ABAddressBookCreateWithOptions(nullptr, nullptr), 3);
  ASSERT_NE(chen, nullptr);
  EXPECT_EQ(entriesOf(ABRecordCopyValue(chen, kABPersonEmailProperty)),
            (Entries{{std::nullopt, "gone"},
                     {std::nullopt, "text"},
                     {std::nullopt, "real"},
                     {"_$!<Work>!$_", "text seven"},
                     {"_$!<Work>!$_", "real seven"},
                     {std::nullopt, "blob"},
                     {"_$!<Home>!$_", "home"}}));
}

// Default-constructed references are null. No files are made, so no answer here can come from a
// database.
TEST_F(AddressBookTest, EveryReadOnNothingGivesNothing) {
  RecordRef nobody;
  MultiValueRef none;
  EXPECT_EQ(ABAddressBookGetPersonWithRecordID(nullptr, 1), nullptr);
  EXPECT_EQ(ABRecordCopyValue(nobody, kABPersonFirstNameProperty), nullptr);
  EXPECT_EQ(ABRecordCopyValue(nobody, kABPersonEmailProperty), nullptr);
  EXPECT_EQ(ABMultiValueGetCount(none), 0);
  EXPECT_EQ(ABMultiValueCopyLabelAtIndex(none, 0), nullptr);
  EXPECT_EQ(ABMultiValueCopyValueAtIndex(none, 0), nullptr);
  EXPECT_EQ(ABPersonCopyImageDataWithFormat(nobody, 0), nullptr);
}

TEST_F(AddressBookTest, IndexesOutsideAMultiValueGiveNothing) {
  buildWithBuilder(root_);
  auto emails = ABRecordCopyValue(ABAddressBookGetPersonWithRecordID(ABAddressBookCreateWithOptions(nullptr, nullptr), 1),
                                  kABPersonEmailProperty);
  ASSERT_EQ(ABMultiValueGetCount(emails), 3);
  // Ann's three emails have indexes 0 to 2, so -1 and 3 are the nearest wrong ones. The extremes
  // show up an index narrowed to 32 bits: INT64_MIN would become 0 and wrongly give the first
  // email.
  for (std::int64_t index : {std::int64_t{-1}, std::int64_t{3}, INT64_MAX, INT64_MIN}) {
    EXPECT_EQ(ABMultiValueCopyLabelAtIndex(emails, index), nullptr) << index;
    EXPECT_EQ(ABMultiValueCopyValueAtIndex(emails, index), nullptr) << index;
  }
}

// Damages a freshly built people file in one way per case and expects lookups to find nobody.
// Losing ABMultiValueLabel alone has the same result, although the names in ABPerson are still
// whole: a people file lacking part of its tables counts as unusable altogether.
TEST_F(AddressBookTest, DamagedPeopleFilesFindNobody) {
  struct Case {
    const char* what;
    void (*damage)(const fs::path& peopleFile);
  };
  // Lambdas without captures convert to the plain function pointer in Case. The two truncations
  // cut at 1000 bytes, which leaves SQLite's 100-byte header whole, and at 4096 bytes.
  const Case cases[] = {
      {"missing", [](const fs::path& file) { fs::remove(file); }},
      {"empty", [](const fs::path& file) { fs::resize_file(file, 0); }},
      {"not a database", [](const fs::path& file) { std::ofstream(file) << "BEGIN:VCARD\nFN:Ann Baker\nEND:VCARD\n"; }},
      {"truncated within the first page", [](const fs::path& file) { fs::resize_file(file, 1000); }},
      {"truncated after the first page", [](const fs::path& file) { fs::resize_file(file, 4096); }},
      {"header garbled",
       [](const fs::path& file) {
         // Opening for both reading and writing keeps the contents; an ofstream by itself would
         // empty the file.
         std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
         // SQLite's 16-byte signature is left intact, so the file still looks like a database
         // while the header fields from the page size on are wrong.
         out.seekp(16);
         out.write("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);
       }},
      {"without ABPerson", [](const fs::path& file) { runShell(file, "DROP TABLE ABPerson;"); }},
      {"without ABMultiValueLabel", [](const fs::path& file) { runShell(file, "DROP TABLE ABMultiValueLabel;"); }},
      {"ABPerson without First", [](const fs::path& file) { runShell(file, "ALTER TABLE ABPerson DROP COLUMN First;"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made again for each case, so the damage of one does not carry over to the next.
    buildWithBuilder(root_);
    c.damage(peopleFile());
    AddressBookRef book = ABAddressBookCreateWithOptions(nullptr, nullptr);
    expectFindsNobody(book);
  }
}

TEST_F(AddressBookTest, DamagedImagesFileLosesOnlyThePhotos) {
  buildWithBuilder(root_);
  // Opening the stream empties the file, so this text becomes its whole content.
  std::ofstream(imagesFile()) << "not a database";
  AddressBookRef book = ABAddressBookCreateWithOptions(nullptr, nullptr);
  RecordRef ann = ABAddressBookGetPersonWithRecordID(book, 1);
  ASSERT_NE(ann, nullptr);
  // The people file is untouched, so names and emails must go on working; just the photo lookup
  // turns to null.
  EXPECT_EQ(ABMultiValueGetCount(ABRecordCopyValue(ann, kABPersonEmailProperty)), 3);
  EXPECT_EQ(ABPersonCopyImageDataWithFormat(ann, kABPersonImageFormatThumbnail), nullptr);
}

// The second connection holds its transaction open throughout the lookup. The person must be found
// all the same, not reported missing because the database is busy.
TEST_F(AddressBookTest, AWritersLockIsNotWaitedFor) {
  buildWithBuilder(root_);
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(peopleFile().c_str(), &writer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  AddressBookRef book = ABAddressBookCreateWithOptions(nullptr, nullptr);
  EXPECT_NE(ABAddressBookGetPersonWithRecordID(book, 1), nullptr);
  // Ends the open transaction before the connection is closed.
  sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
}

// The book is a temporary that is gone after this statement. The emails are queried later, so the
// person itself has to keep the connections alive.
TEST_F(AddressBookTest, APersonKeepsItsBookOpen) {
  buildWithBuilder(root_);
  RecordRef ann = ABAddressBookGetPersonWithRecordID(ABAddressBookCreateWithOptions(nullptr, nullptr), 1);
  ASSERT_NE(ann, nullptr);
  EXPECT_EQ(ABMultiValueGetCount(ABRecordCopyValue(ann, kABPersonEmailProperty)), 3);
}

// The device's book hands its connections from one handle to the next; what they read must follow the files.
TEST_F(AddressBookTest, ANewHandleReadsTheFilesAsTheyAreNow) {
  // Creates a new handle on each call, so every answer shows what a fresh handle sees and not what
  // an older one remembers.
  auto firstName = [] {
    return text(ABRecordCopyValue(ABAddressBookGetPersonWithRecordID(ABAddressBookCreateWithOptions(nullptr, nullptr), 1),
                                  kABPersonFirstNameProperty));
  };
  buildWithBuilder(root_);
  EXPECT_EQ(firstName(), "Ann");

  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(peopleFile().c_str(), &writer), SQLITE_OK);
  // Changes the row inside the existing file, so the path still leads to the same file and just
  // its content differs.
  ASSERT_EQ(sqlite3_exec(writer, "UPDATE ABPerson SET First = 'Zoe' WHERE ROWID = 1", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(writer);
  EXPECT_EQ(firstName(), "Zoe") << "changed in place";

  // An open connection can still read a deleted file on Unix, so a connection kept from an earlier
  // handle could go on answering Zoe here.
  fs::remove_all(folder());
  EXPECT_EQ(firstName(), std::nullopt) << "removed";
  // The path is the same as before but the file is a new one, and the answer must come from it.
  buildWithBuilder(root_);
  EXPECT_EQ(firstName(), "Ann") << "made again";

  // Two handles at once each have their own connections.
  AddressBookRef first = ABAddressBookCreateWithOptions(nullptr, nullptr);
  AddressBookRef second = ABAddressBookCreateWithOptions(nullptr, nullptr);
  RecordRef fromFirst = ABAddressBookGetPersonWithRecordID(first, 1);
  RecordRef fromSecond = ABAddressBookGetPersonWithRecordID(second, 1);
  ASSERT_NE(fromFirst, nullptr);
  ASSERT_NE(fromSecond, nullptr);
  // Both handles are still alive here: one is asked for emails and the other for the photo, so
  // opening the second must not have taken the first one's connections.
  EXPECT_EQ(ABMultiValueGetCount(ABRecordCopyValue(fromFirst, kABPersonEmailProperty)), 3);
  EXPECT_NE(ABPersonCopyImageDataWithFormat(fromSecond, kABPersonImageFormatThumbnail), nullptr);
}

}  // namespace
}  // namespace addressbook
