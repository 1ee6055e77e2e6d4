/*
 * Plays short scenarios through the sim's run command and checks exit status, printed text, JSON
 * state dumps, PNG pictures and frame files. Most tests build a device root in a temporary folder
 * with writeIndependentRoot, hand the scenario text to runScenario, then read what the run left in
 * the output folder. Those runs share this process and its main run loop, which one test measures;
 * the tour test starts the built program through a pipe instead. A run's status is asserted before
 * its files are parsed, so a failed run shows its own error text.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "addressbook/AddressBookBuilder.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "sim/helpers/sim_files.h"
#include "sim/helpers/sim_run.h"
#include "tools/sim/commands/RunCommand.h"
#include "tools/sim/session/DeviceSetup.h"

namespace fs = std::filesystem;
using foundation::Value;
using nlohmann::json;

namespace {

// Relative on purpose: joining a path that starts with a slash to the root would replace the root
// and point at the real file system.
constexpr const char* kPreferences = "User/Library/Preferences";
constexpr const char* kFavouritesFile = "com.apple.mobilephone.speeddial.plist";
constexpr const char* kSettingsFile = "com.orlendt.tapdeck.plist";

using RunResult = SimRun;

// The scenario name "-" stands for standard input, and the text itself goes to runCommand beside
// the options, so errors are reported against <stdin> with a line number. Relative names in
// snapshot and state lines land under outDir, which is kept apart from root so that tests can
// compare the root before and after.
RunResult runScenario(const std::string& scenario, const fs::path& root, const fs::path& outDir,
                std::optional<fs::path> backup = std::nullopt, std::optional<fs::path> framesDir = std::nullopt,
                int fps = 30) {
  sim::RunCommand::Options options;
  options.framesDir = std::move(framesDir);
  options.pictures.fps = fps;
  options.scenario = "-";
  options.session.files.root = root;
  options.session.files.backup = std::move(backup);
  options.session.outDir = outDir;
  options.session.files.builtInLayer = TAPDECK_DEVICE_LAYER;
  return runCommand(options, scenario);
}

// A root with eight favourites and an address book written by the sqlite3 shell, in the device's
// layout, without this project's writers.
void writeIndependentRoot(const fs::path& root) {
  std::string favourites =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<array>\n";
  // Favourite i points at person i + 1, because the tags count from 0 and the ROWIDs from 1. Tag 2
  // therefore has the number 555 0102 and belongs to person 3, the one given a mail address below.
  for (int i = 0; i < 8; ++i) {
    favourites += "<dict><key>ABUid</key><integer>" + std::to_string(i + 1) +
                  "</integer><key>EntryType</key><integer>0</integer><key>Value</key><string>555 010" +
                  std::to_string(i) + "</string></dict>\n";
  }
  writeText(root / kPreferences / kFavouritesFile, favourites + "</array>\n</plist>\n");

  fs::path book = root / "User/Library/AddressBook/AddressBook.sqlitedb";
  // The sqlite3 shell creates the database file but not the folders above it.
  fs::create_directories(book.parent_path());
  std::string sql =
      "CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, First TEXT, Last TEXT);\n"
      "CREATE TABLE ABMultiValue (UID INTEGER PRIMARY KEY, record_id INTEGER, property INTEGER, "
      "identifier INTEGER, label INTEGER, value TEXT);\n"
      "CREATE TABLE ABMultiValueLabel (value TEXT, UNIQUE(value));\n"
      "INSERT INTO ABMultiValueLabel (value) VALUES ('_$!<Home>!$_');\n";
  for (int i = 1; i <= 8; ++i) {
    sql += "INSERT INTO ABPerson (ROWID, First, Last) VALUES (" + std::to_string(i) + ", 'First" + std::to_string(i) +
           "', 'Last');\n";
  }
  // Label 1 is the ROWID of the single row put into ABMultiValueLabel above, so this address is
  // filed under the Home label. The first tap test expects exactly that label as the key in the
  // button's mail.
  sql += "INSERT INTO ABMultiValue (record_id, property, identifier, label, value) VALUES (3, 4, 0, 1, 'p3@example.com');\n";
  // The script lies beside the root, not in it, so the root holds nothing but device files when a
  // test lists it.
  fs::path script = root.parent_path() / (root.filename().string() + ".sql");
  writeText(script, sql);
  std::string command = "sqlite3 '" + book.string() + "' < '" + script.string() + "'";
  // A fatal assertion returns from this helper alone, which is why the helper is void. The calling
  // test still carries on, with a root that has no usable address book.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  fs::remove(script);
}

// Width and height from a PNG file's header, or nothing when it is not one.
std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSize(const fs::path& file) {
  std::string bytes = readText(file);
  // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk name,
  // then 4 each for width and height. The check comes first so that the reads at 16 and 20 stay
  // inside the string.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    return std::nullopt;
  }
  auto bigEndian = [&](std::size_t at) {
    std::uint32_t value = 0;
    // The cast matters for bytes of 0x80 and above, which would be sign-extended where char is
    // signed. A width of 640 is stored as 00 00 02 80: 2 shifted by 8 gives 512, and 0x80 adds
    // 128.
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return std::pair{bigEndian(16), bigEndian(20)};
}

}  // namespace

TEST(SimRun, FirstTapOnARootMadeByOtherTools) {
  TempFolder folder;
  fs::path root = folder.path() / "root";
  writeIndependentRoot(root);
  RunResult run = runScenario("present\nwait 1\ntap contact 2\nstate tap.json\n", root, folder.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("-> ContactButton tag 2\n"), std::string::npos) << run.out;

  json state = json::parse(readText(folder.path() / "tap.json"));
  ASSERT_EQ(state["sliders"].size(), 1u);
  const json& slider = state["sliders"][0];
  EXPECT_EQ(slider["contacts_moved"], json::array({2, 1, 0, 3, 4}));
  EXPECT_EQ(slider["contact_parent"], 2);
  EXPECT_EQ(slider["scroll_enabled"], false);
  // At rest contact i is centred at 65 * i + 32.5. The tap moves contacts 0 to 2 left by 130,
  // which brings contact 2 from 162.5 to 32.5, and contacts 3 and 4 right by 157.5, from 227.5 to
  // 385 and from 292.5 to 450. Contacts 5 and 7 are not in contacts_moved and keep their resting
  // places. The halves are exact in binary, so plain equality is enough.
  const std::pair<int, double> centres[] = {{2, 32.5}, {1, -32.5}, {0, -97.5}, {3, 385}, {4, 450}, {5, 357.5}, {7, 487.5}};
  for (const auto& [index, x] : centres) EXPECT_EQ(slider["subviews"][index]["center"][0], x) << "contact " << index;
  const json& button = slider["subviews"][2]["subviews"][0];
  EXPECT_EQ(button["class"], "ContactButton");
  EXPECT_EQ(button["phone_number"], "555 0102");
  EXPECT_EQ(button["mail"], json({{"_$!<Home>!$_", "p3@example.com"}}));
  // Phone, message and mail.
  EXPECT_EQ(slider["contact_option_buttons"].size(), 3u);
}

TEST(SimRun, LeavesTheRootsFilesAsTheyWere) {
  TempFolder folder;
  fs::path root = folder.path() / "root";
  writeIndependentRoot(root);
  foundation::writePropertyListFile(root / kPreferences / kSettingsFile,
                                    *Value::dictionary({{"isActive", Value::boolean(true)}}), foundation::PlistFormat::Xml);
  // Taken after the settings file is written, so the comparison covers that file too, along with
  // the favourites and the address book.
  auto before = filesUnder(root);

  RunResult run = runScenario(
      "set contactSize 80\nunset isActive\npresent\nstate set.json\ndismiss\n"
      "settings none\npresent\ndismiss\nsettings garbage\npresent\n",
      root, folder.path());
  ASSERT_EQ(run.status, 0) << run.err;
  json state = json::parse(readText(folder.path() / "set.json"));
  // Eight favourites at 80 each make 640, where the usual 65 would make 520. Without this check
  // the unchanged root could simply mean that the set line did nothing.
  EXPECT_EQ(state["sliders"][0]["content_size"][0], 8 * 80) << "the run saw its own setting";
  EXPECT_EQ(filesUnder(root), before);
}

TEST(SimRun, TakesTheUsersFilesFromABackupInEitherLayout) {
  TempFolder source;
  addressbook::AddressBookBuilder builder;
  // The id given here is stored as the favourite's ABUid below; it is what ties the favourite to
  // the name expected on screen.
  std::int32_t person = builder.addPerson("Zoë", "Ångström");
  ASSERT_TRUE(builder.write(source.path()));
  foundation::writePropertyListFile(
      source.path() / "favourites.plist",
      *Value::array({Value::dictionary({{"Value", Value::string("+46 70-123 45 67")},
                                        {"EntryType", Value::integer(1)},
                                        {"ABUid", Value::integer(person)}})}),
      foundation::PlistFormat::Binary);
  // The order counts: the address book must stay at index 1, since the end of the loop removes
  // files[1] to test a backup without it.
  const std::pair<const char*, fs::path> files[] = {
      {sim::DeviceSetup::kBackupFavourites, source.path() / "favourites.plist"},
      {sim::DeviceSetup::kBackupAddressBook, source.path() / "User/Library/AddressBook/AddressBook.sqlitedb"},
      {sim::DeviceSetup::kBackupAddressBookImages, source.path() / "User/Library/AddressBook/AddressBookImages.sqlitedb"},
  };

  for (bool hashedFolders : {false, true}) {
    SCOPED_TRACE(hashedFolders ? "under folders of two digits" : "at the top");
    // Fresh folders for each layout, or the second pass could find the files of the first.
    TempFolder backup;
    TempFolder root;
    for (const auto& [name, file] : files) {
      // The nested layout puts each file in a folder named after its first two characters, so
      // 31bb7ba8... goes into 31.
      fs::path target = hashedFolders ? backup.path() / std::string(name, 2) / name : backup.path() / name;
      fs::create_directories(target.parent_path());
      fs::copy_file(file, target);
    }
    // The root is empty, so the favourite and the name checked below have to come from the backup.
    // The backup folder doubles as the output folder, which is where s.json appears.
    RunResult run = runScenario("present\nstate s.json\n", root.path(), backup.path(), backup.path());
    ASSERT_EQ(run.status, 0) << run.err;
    json slider = json::parse(readText(backup.path() / "s.json"))["sliders"][0];
    ASSERT_EQ(slider["subviews"].size(), 1u);
    // Within a contact's view, subview 0 is the button and subview 1 the name under it.
    EXPECT_EQ(slider["subviews"][0]["subviews"][0]["phone_number"], "+46 70-123 45 67");
    EXPECT_EQ(slider["subviews"][0]["subviews"][1]["text"], "Zoë");
    EXPECT_TRUE(fs::is_empty(root.path())) << "the root is not written to";

    // The same backup with its address book taken away must be refused with status 2 and the
    // missing file named, not played with nameless contacts.
    fs::remove(hashedFolders ? backup.path() / "31" / files[1].first : backup.path() / files[1].first);
    run = runScenario("present\n", root.path(), backup.path(), backup.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("lacks the address book (31bb7ba8914766d4ba40d6dfb6113c8b614be442"), std::string::npos)
        << run.err;
  }
}

TEST(SimRun, AFailingLineEndsTheRunWithItsLine) {
  TempFolder folder;
  fs::path root = folder.path() / "root";
  writeIndependentRoot(root);
  // A plain file of this name makes it impossible to create the folder that the snapshot line
  // below needs.
  writeText(folder.path() / "blocked", "a file where a folder would be");
  const std::pair<const char*, const char*> cases[] = {
      {"present\ntap contact 8\ndismiss\n", "<stdin>:2: no contact with tag 8 in the slider"},
      {"present\nwait 1\ntap option 1\ndismiss\n", "<stdin>:3: no option 1 (0 shown)"},
      {"present\nsnapshot blocked/a.png\ndismiss\n", "<stdin>:2: cannot write "},
      {"present\ndevice ipad\ndismiss\n", "<stdin>:2: device must come before the host starts"},
      {"present\nwait 1s\ndismiss\n", "<stdin>:2: wait: S must be a number"},
  };
  for (const auto& [scenario, message] : cases) {
    SCOPED_TRACE(scenario);
    RunResult run = runScenario(scenario, root, folder.path());
    EXPECT_EQ(run.status, 2);
    // rfind with position 0 tests for a prefix: the message has to open the error output, with the
    // number of the failing line, not merely occur in it.
    EXPECT_EQ(run.err.rfind(message, 0), 0u) << run.err;
    EXPECT_EQ(run.out.find("Items removed"), std::string::npos) << "the line after the error ran";
  }
  RunResult missing = runScenario("present\n", folder.path() / "nowhere", folder.path());
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("nowhere is not a folder"), std::string::npos);
}

TEST(SimRun, TheProgramPlaysTheTourOnTheSampleDevice) {
  TempFolder folder;
  // No scenario and no root are named, so the program falls back on its own. Standard error joins
  // the pipe so that a failure's message shows up in the output printed by the checks.
  std::string command = TAPDECK_SIM_EXECUTABLE " run --out '" + folder.path().string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  int status = pclose(pipe);
  // pclose returns a wait status, and the exit code in it has meaning only if the program exited
  // by itself.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("-> ContactButton tag 2\n"), std::string::npos) << output;
  EXPECT_NE(output.find("\nopen: "), std::string::npos) << output;
  EXPECT_NE(output.find("log: [-] Tapdeck : "), std::string::npos) << output;
  for (const char* picture : {"out/1-row.png", "out/2-fan-out.png", "out/3-landscape.png"}) {
    EXPECT_TRUE(pngSize(folder.path() / picture)) << picture;
    EXPECT_NE(output.find("snapshot: " + (folder.path() / picture).string()), std::string::npos) << output;
  }
}

TEST(SimRun, SnapshotsAreScreenSizedPicturesUnderTheOutFolder) {
  TempFolder folder;
  fs::path root = folder.path() / "root";
  writeIndependentRoot(root);
  RunResult run = runScenario("present\nwait 1\nsnapshot pictures/row.png\norientation landscape\nsnapshot wide.png\n",
                              root, folder.path());
  ASSERT_EQ(run.status, 0) << run.err;
  // Turning the device swaps width and height. An empty result never equals a pair, so a file that
  // is not a PNG fails here as well.
  EXPECT_EQ(pngSize(folder.path() / "pictures/row.png"), std::pair(640u, 1136u));
  EXPECT_EQ(pngSize(folder.path() / "wide.png"), std::pair(1136u, 640u));
  EXPECT_NE(run.out.find("snapshot: " + (folder.path() / "pictures/row.png").string() + "\n"), std::string::npos)
      << run.out;
}

TEST(SimRun, FramesCoverEveryCommandAndEveryStepOfAWait) {
  TempFolder folder;
  fs::path root = folder.path() / "root";
  writeIndependentRoot(root);
  fs::path frames = folder.path() / "frames";
  // present: 1, wait 0.5 at 10 a second: 5, wait 0.05: 1 (a short last step), tap: 1, wait 0: 1.
  RunResult run = runScenario("present\nwait 0.5\nwait 0.05\ntap contact 2\nwait 0\n", root, folder.path(),
                              std::nullopt, frames, 10);
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(frames)) names.push_back(entry.path().filename().string());
  // Directory order is unspecified; the zero-padded numbers make alphabetical order the order of
  // the frames.
  std::sort(names.begin(), names.end());
  // 1 + 5 + 1 + 1 + 1 frames, numbered from 0, so the last is 8.
  ASSERT_EQ(names.size(), 9u);
  EXPECT_EQ(names.front(), "frame-00000.png");
  EXPECT_EQ(names.back(), "frame-00008.png");
  EXPECT_EQ(pngSize(frames / names.back()), std::pair(640u, 1136u));
  EXPECT_NE(run.out.find("frames: 9 in "), std::string::npos) << run.out;
  // The row slides in: its frames differ from one another while it moves.
  EXPECT_NE(readText(frames / "frame-00001.png"), readText(frames / "frame-00002.png"));
}

// A wait until draws a frame every 1/FPS s, as a wait does; one that holds at once is drawn as a command.
TEST(SimRun, FramesOfAWaitUntilFollowTheFramesPerSecond) {
  TempFolder folder;
  fs::path root = folder.path() / "root";
  writeIndependentRoot(root);
  struct Case {
    const char* wait;
    int status;
    std::size_t frames;  // present's, then the wait's
  };
  // At 10 frames a second, 1 s takes 10 frames, plus one for present. A limit of 0.25 s is drawn
  // at 0.1, 0.2 and 0.25, which makes 4 with present's. Hidden holds at once and adds a single
  // frame. A wait that reaches its limit ends with status 1, unlike the 2 of a line that cannot be
  // played.
  const Case cases[] = {
      {"wait 1", 0, 11},
      {"wait until visible \"Nobody\" within 1", 1, 11},
      {"wait until visible \"Nobody\" within 0.25", 1, 4},
      {"wait until hidden \"Nobody\" within 1", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait);
    fs::path frames = folder.path() / "frames";
    fs::remove_all(frames);
    RunResult run = runScenario("present\n" + std::string(c.wait) + "\n", root, folder.path(), std::nullopt, frames, 10);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.out.find("frames: " + std::to_string(c.frames) + " in "), std::string::npos) << run.out;
  }
}

// With nothing moving and no timer due, nothing can come into view: the clock goes to the limit at once
// rather than a sixtieth of a second at a time.
TEST(SimRun, AWaitUntilOnAStillScreenGoesStraightToItsLimit) {
  TempFolder folder;
  fs::path root = folder.path() / "root";
  writeIndependentRoot(root);
  auto turnsOf = [&](const std::string& scenario) {
    // The counter belongs to the process and carries on from run to run, so only the difference
    // says anything about this one. The result is dropped, as the wait for Nobody is expected to
    // fail.
    std::uint64_t before = foundation::RunLoop::main().turn();
    runScenario(scenario, root, folder.path());
    return foundation::RunLoop::main().turn() - before;
  };
  std::uint64_t waited = turnsOf("start\nwait until visible \"Nobody\" within 100\n");
  std::uint64_t slept = turnsOf("start\nwait 100\n");
  // The clock moves about as often as for a wait of 100 s; a sixtieth at a time it would move 6000 times.
  EXPECT_LE(waited, slept + 2);
}

// A shorter run into the folder of a longer one: only this run's frames are left, and nothing but old
// frames is removed.
TEST(SimRun, FramesReplaceTheFramesOfAnEarlierRun) {
  TempFolder folder;
  fs::path root = folder.path() / "root";
  writeIndependentRoot(root);
  fs::path frames = folder.path() / "frames";
  fs::create_directories(frames);
  // Frames 00000, 00005 and 123456 count as old frames, the last showing that more than five
  // digits are recognised too. The other three resemble frames or lie beside them, and must
  // survive.
  for (const char* name : {"frame-00000.png", "frame-00005.png", "frame-123456.png", "frame-notes.png", "notes.txt",
                           "frame-00001.png.bak"}) {
    std::ofstream(frames / name) << "kept or not";
  }
  // Two frames: one for present and one for the single 0.1 s step at 10 a second.
  RunResult run = runScenario("present\nwait 0.1\n", root, folder.path(), std::nullopt, frames, 10);
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(frames)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"frame-00000.png", "frame-00001.png", "frame-00001.png.bak",
                                             "frame-notes.png", "notes.txt"}));
  // The name was there before the run, so the list above cannot tell a new frame from the old
  // text; the PNG header can.
  EXPECT_TRUE(pngSize(frames / "frame-00000.png")) << "the old file was replaced by a frame";
}
