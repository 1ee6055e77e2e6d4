/*
 * Runs the tapdeck-make-device program through the shell and checks what its user meets: the exit
 * status, the output and the files on disk. makeDevice() builds the command line, quoted()
 * protects the paths in it, and each test works in a temporary folder of its own. One test covers
 * runs that write a device folder; the other covers refusals, which must give status 2 and the
 * reason and leave the folders as they were.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "support/ShellCommand.h"

namespace {

namespace fs = std::filesystem;

const fs::path kVCardFixtures = fs::path(TAPDECK_TEST_DATA_DIR).parent_path().parent_path() / "vcard/data";

// The executable's path is joined to the space as adjacent string literals, so the macro must be
// defined as a quoted string.
ShellOutcome makeDevice(const std::string& arguments) {
  return runShell(TAPDECK_MAKE_DEVICE_EXECUTABLE " " + arguments);
}

// Single quotes keep spaces and special characters from the shell; the path itself must not
// contain a single quote.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

class MakeDeviceCommand : public ::testing::Test {
 protected:
  MakeDeviceCommand() {
    static std::atomic<int> counter{0};
    folder_ = fs::temp_directory_path() / ("tapdeck-make-device-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(folder_);
  }
  ~MakeDeviceCommand() override {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  fs::path folder_;
};

TEST_F(MakeDeviceCommand, WritesANewOrEmptyFolder) {
  // Neither "new" nor "phone" exists yet, so the command has to create the parent folder as well.
  fs::path out = folder_ / "new/phone";
  ShellOutcome made = makeDevice("--contacts " + quoted(kVCardFixtures / "malformed-between.vcf") + " --favourites 2 --out " + quoted(out));
  EXPECT_EQ(made.status, 0) << made.output;
  // The output is searched, not compared as a whole, because the fixture has more faulty cards
  // that are reported too. Skipped cards do not change the status, which stays 0.
  EXPECT_NE(made.output.find("malformed-between.vcf:9: not a property (no ':'); the card of line 6 is skipped\n"),
            std::string::npos)
      << made.output;
  EXPECT_NE(made.output.find("wrote 4 people and 2 favourites to " + out.string() + "\n"), std::string::npos) << made.output;
  for (const char* file : {"User/Library/Preferences/com.apple.mobilephone.speeddial.plist",
                           "User/Library/AddressBook/AddressBook.sqlitedb",
                           "User/Library/AddressBook/AddressBookImages.sqlitedb"}) {
    EXPECT_TRUE(fs::is_regular_file(out / file)) << file;
  }
  // A folder that already exists is accepted as long as nothing is in it.
  fs::path empty = folder_ / "empty";
  fs::create_directories(empty);
  EXPECT_EQ(makeDevice("--contacts " + quoted(kVCardFixtures / "without-n.vcf") + " --out " + quoted(empty)).status, 0);
}

TEST_F(MakeDeviceCommand, RefusesWithStatus2AndLeavesFoldersAsTheyWere) {
  fs::path full = folder_ / "full";
  fs::create_directories(full);
  std::ofstream(full / "mine.txt") << "keep me";
  fs::path empty = folder_ / "empty";
  fs::create_directories(empty);
  fs::path noCards = folder_ / "no-cards.vcf";
  // The card has no END:VCARD, so the file exists and can be opened but yields no card.
  std::ofstream(noCards) << "BEGIN:VCARD\nFN:Never ended\n";
  // The message is looked for anywhere in the output; where it ends in a line break, nothing more
  // may follow on that line. The value -1 must reach the check of the count and not be taken for
  // an option.
  struct Case {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"--contacts " + quoted(kVCardFixtures / "without-n.vcf") + " --out " + quoted(full),
       full.string() + " is not empty; give a new or empty folder"},
      {"--contacts " + quoted(kVCardFixtures / "without-n.vcf") + " --favourites Beatrix --out " + quoted(folder_ / "absent"),
       "no card is named \"Beatrix\"; close: Bea\n"},
      {"--contacts " + quoted(noCards) + " --out " + quoted(empty), noCards.string() + ": no readable card"},
      {"--contacts " + quoted(kVCardFixtures / "without-n.vcf") + " --favourites 0 --out " + quoted(empty),
       "tapdeck-make-device: the favourites count must be 1 or more, not 0\n"},
      {"--contacts " + quoted(kVCardFixtures / "without-n.vcf") + " --favourites -1 --out " + quoted(empty),
       "tapdeck-make-device: the favourites count must be 1 or more, not -1\n"},
      {"--contacts " + quoted(noCards), "--contacts requires --out"},
      {"--favourites all --out " + quoted(empty), "requires --contacts"},
  };
  for (const Case& c : cases) {
    ShellOutcome outcome = makeDevice(c.arguments);
    EXPECT_EQ(outcome.status, 2) << c.arguments << "\n" << outcome.output;
    EXPECT_NE(outcome.output.find(c.message), std::string::npos) << outcome.output;
  }
  // The choice "Beatrix" fails before the output folder is made. The folders are checked after the
  // loop because several cases share them.
  EXPECT_FALSE(fs::exists(folder_ / "absent"));
  EXPECT_TRUE(fs::is_empty(empty));
  std::ifstream kept(full / "mine.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
  // Together with the text above this shows that the file is unchanged and that nothing was put
  // next to it; a default directory_iterator marks the end.
  EXPECT_EQ(std::distance(fs::directory_iterator(full), fs::directory_iterator()), 1);
}

}  // namespace
