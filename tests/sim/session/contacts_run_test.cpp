/*
 * Plays scenarios against a device whose people come from vCard files, and checks the row they
 * fill, the URLs that taps open and the errors for input that cannot be used. The fixture joins
 * sample cards into mine.vcf beside an empty root folder. Its run() hands a scenario text to
 * RunCommand through a stream and keeps both outputs for the assertions. The last two tests go
 * around run(): one builds a DeviceSetup to look into its scratch root, the other plays scenario
 * files through RunCommand and TestCommand.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "foundation/DevicePaths.h"
#include "foundation/PropertyList.h"
#include "sim/helpers/sim_files.h"
#include "tools/sim/commands/RunCommand.h"
#include "tools/sim/commands/TestCommand.h"
#include "tools/sim/session/DeviceSetup.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Two steps up from the simulator's data folder, so tests/sim/data gives tests/vcard/data. A slash
// at the end of the macro would use up one of the steps.
const fs::path kFixtures = fs::path(TAPDECK_TEST_DATA_DIR).parent_path().parent_path() / "vcard/data";

// gtest builds a new fixture for each test, so a test may overwrite mine.vcf or fill the root
// without touching the others.
class ContactsRun : public ::testing::Test {
 protected:
  ContactsRun() {
    // Creates folder_ as well as the root in it, which the stream below needs: an ofstream makes
    // no folders.
    fs::create_directories(folder_ / "root");
    // Cards of several versions in one file, as an export of a whole address book gives them.
    std::ofstream all(vcf(), std::ios::binary);
    // The order of the files is the order of the people in the row, and the tests count on it when
    // they tap a contact by number.
    for (const char* name : {"v21-quoted-printable-latin1.vcf", "v30-folded-jpeg-grouped-labels.vcf", "v40-data-png.vcf",
                             "without-n.vcf", "without-phone.vcf"}) {
      std::ifstream in(kFixtures / name, std::ios::binary);
      // Inserting a buffer that yields no characters sets the fail bit of the output stream, so a
      // missing or empty fixture would also lose the ones after it.
      all << in.rdbuf();
    }
  }

  fs::path vcf() const { return folder_ / "mine.vcf"; }

  // Plays the text with mine.vcf as the people and returns the exit status: 0 for a played
  // scenario, 2 in these tests for people that cannot be used. Each call replaces out_ and err_,
  // so look at them before the next one.
  int run(const std::string& scenario, const std::string& favourites = "all") {
    sim::RunCommand::Options options;
    // The dash makes the command read the scenario from the stream passed to it instead of a file.
    options.scenario = "-";
    options.session.files.root = folder_ / "root";
    options.session.files.builtInLayer = TAPDECK_DEVICE_LAYER;
    options.session.files.contacts = contacts::ContactsDevice::Source{vcf(), favourites};
    // Files the scenario names, such as row.json, land here, beside the root and not in it.
    options.session.outDir = folder_;
    std::istringstream in(scenario);
    std::ostringstream out;
    std::ostringstream err;
    int status = sim::RunCommand::run(options, in, out, err);
    out_ = out.str();
    err_ = err.str();
    return status;
  }

  TempFolder temp_;
  // Must stay declared after temp_: members are initialised in the order of declaration, and this
  // one reads temp_.
  const fs::path folder_ = temp_.path();
  std::string out_;
  std::string err_;
};

TEST_F(ContactsRun, TheRowShowsThePeopleOfTheFile) {
  ASSERT_EQ(run("present\nwait 1\nstate row.json\n"), 0) << err_;
  std::ifstream in(folder_ / "row.json");
  json state = json::parse(in);
  std::vector<std::string> faces;
  // The people are in the last slider. Each cell holds the button first and the label second.
  for (const json& cell : state["sliders"].back()["subviews"]) {
    const json& button = cell["subviews"][0];
    const json& label = cell["subviews"][1];
    // A card without a photo leaves the image null and the button shows initials as its title; one
    // with a photo is described by its pixel size, as in "photo 320x240".
    std::string face = button["image"].is_null()
                           ? "initials " + button["title"].get<std::string>()
                           : "photo " + std::to_string(button["image"]["width"].get<int>()) + "x" +
                                 std::to_string(button["image"]["height"].get<int>());
    faces.push_back(label["text"].get<std::string>() + ": " + face + ", " + button["phone_number"].get<std::string>() +
                    ", " + std::to_string(button["mail"].size()) + " mail");
  }
  // Six people, in the order of the cards. Numbers stay as the card writes them, with spaces,
  // brackets and the ",102" after the comma.
  EXPECT_EQ(faces, (std::vector<std::string>{
                       "J\u00fcrgen: initials JM, +49 (30) 901820, 1 mail",
                       "Adaeze: photo 320x240, +234 1 234 5678, 3 mail",
                       "Marie-\u00c8ve: photo 160x320, +1-418-555-0100,102, 2 mail",
                       "Bea: initials B, +1 555 0101, 0 mail",
                       "Dr. Kim Park: initials D, +1 555 0102, 0 mail",
                       "In\u00eas: initials IC, +351 21 000 0000, 0 mail",
                   }));
  EXPECT_TRUE(fs::is_empty(folder_ / "root")) << "the root is only copied";
}

TEST_F(ContactsRun, TappingAnOptionOpensTheNumberOrTheAddressOfThatPerson) {
  ASSERT_EQ(run("present\nwait 1\ntap contact 0\nwait 1\ntap option 2\ndismiss\nwait 1\n"
                "present\nwait 1\ntap contact 2\nwait 1\ntap option 1\ntap option 3\n"),
            0)
      << err_;
  EXPECT_NE(out_.find("open: tel://+14185550100,102\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("open: mailto://marie@example.ca\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("open: sms://+49(30)901820\n"), std::string::npos) << out_;
}

TEST_F(ContactsRun, ChosenFavouritesAndTheirErrors) {
  // The list also sets the order: Bea comes after Adaeze in the file but is named first here, so
  // she is contact 0.
  ASSERT_EQ(run("present\nwait 1\ntap contact 0\nwait 1\ntap option 1\n", "Bea, Adaeze Okafor"), 0) << err_;
  EXPECT_NE(out_.find("open: tel://+15550101\n"), std::string::npos) << out_;
  EXPECT_EQ(run("present\n", "Rui Silva"), 2);
  // Compared whole, so that nothing else may be printed with the error.
  EXPECT_EQ(err_, "tapdeck-sim: " + vcf().string() + ": \"Rui Silva\" has no phone number\n");
}

TEST_F(ContactsRun, CardsThatCannotBeReadAreReportedAndTheRestShown) {
  // The constructor has already written mine.vcf, and without overwrite_existing the copy would
  // throw.
  fs::copy_file(kFixtures / "malformed-between.vcf", vcf(), fs::copy_options::overwrite_existing);
  // A skipped card is only a warning: the status stays 0, and the fourth person shown can still be
  // tapped.
  ASSERT_EQ(run("present\nwait 1\ntap contact 3\nwait 1\ntap option 1\n"), 0) << err_;
  EXPECT_NE(err_.find(vcf().string() + ":27: unsupported vCard version 9.9; the card of line 26 is skipped\n"),
            std::string::npos)
      << err_;
  EXPECT_NE(out_.find("open: tel://777\n"), std::string::npos) << out_;
}

TEST_F(ContactsRun, TheRootGivesTheRestAndStaysUnchanged) {
  fs::path root = folder_ / "root";
  fs::path settings = foundation::pathInRoot(root, foundation::kTapdeckSettingsPath);
  fs::path favourites = foundation::pathInRoot(root, foundation::kFavouritesPath);
  fs::create_directories(settings.parent_path());
  // The unnamed streams close at the end of their statements, so both texts are on disk before the
  // setup copies the root.
  std::ofstream(settings) << "settings";
  std::ofstream(favourites) << "favourites";
  std::string error;
  std::vector<std::string> warnings;
  auto setup = sim::DeviceSetup::create({root, std::nullopt, {}, contacts::ContactsDevice::Source{vcf(), "1"}}, error, &warnings);
  ASSERT_TRUE(setup) << error;
  EXPECT_TRUE(warnings.empty());
  fs::path scratch = setup->scratchRoot();
  std::ifstream keptSettings(foundation::pathInRoot(scratch, foundation::kTapdeckSettingsPath));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(keptSettings), {}), "settings");
  // The copy's favourites are a property list built from the chosen people, not the plain text
  // written to the root above.
  auto chosen =
      foundation::readPropertyListFile(foundation::pathInRoot(scratch, foundation::kFavouritesPath));
  ASSERT_TRUE(chosen && chosen->asArray());
  EXPECT_EQ(chosen->count(), 1u);
  // The root had no images database, so this one was made for the scratch copy.
  EXPECT_TRUE(fs::exists(foundation::pathInRoot(scratch, foundation::kImagesDatabasePath)));
  std::ifstream original(favourites);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(original), {}), "favourites");
}

// A scenario can carry its own people: `contacts FILE [CHOICE]` next to the scenario, before the host
// starts; `test --contacts` gives every scenario the same people.
TEST_F(ContactsRun, ScenariosCarryTheirOwnPeople) {
  fs::path scenarios = folder_ / "scenarios";
  fs::create_directories(scenarios);
  fs::copy_file(vcf(), scenarios / "people.vcf");
  // The choice is quoted because of its spaces. It names two people, hence two cells in the last
  // slider.
  std::ofstream(scenarios / "own.scenario") << "contacts people.vcf \"Bea, In\u00eas Costa\"\npresent\nwait 1\n"
                                               "expect sliders[-1].subviews.length == 2\n"
                                               "tap contact \"Bea\"\nwait idle\ntap option call\n"
                                               "expect open tel://+15550101\n";
  std::ofstream(scenarios / "late.scenario") << "present\ncontacts people.vcf\n";
  std::ofstream(scenarios / "missing.scenario") << "contacts nobody.vcf\npresent\n";
  struct Case {
    const char* scenario;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"own.scenario", 0, ""},
      {"late.scenario", 2, "late.scenario:2: contacts must come before the host starts\n"},
      {"missing.scenario", 2, "missing.scenario:1: contacts: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    // No contacts are set in these options, so the people can come only from the scenario's own
    // line.
    sim::RunCommand::Options options;
    options.scenario = (scenarios / c.scenario).string();
    options.session.files.root = folder_ / "root";
    options.session.files.builtInLayer = TAPDECK_DEVICE_LAYER;
    options.session.outDir = folder_;
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(sim::RunCommand::run(options, in, out, err), c.status) << err.str();
    // An empty text needs its own check, since find("") succeeds on any output and would hide an
    // unexpected message.
    if (c.err.empty()) {
      EXPECT_EQ(err.str(), "");
    } else {
      EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    }
  }

  std::ofstream(scenarios / "given.scenario") << "present\nwait 1\nexpect sliders[-1].subviews.length == 1\n";
  sim::SuiteOptions options;
  options.paths = {scenarios / "given.scenario", scenarios / "own.scenario"};
  options.session.files.root = folder_ / "root";
  options.session.files.builtInLayer = TAPDECK_DEVICE_LAYER;
  // The suite's choice gives one person, which given.scenario expects. The contacts line of
  // own.scenario must win over it, or its check for two cells would fail.
  options.session.files.contacts = contacts::ContactsDevice::Source{vcf(), "1"};
  options.session.outDir = folder_ / "test-out";
  options.jobs = 1;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(sim::TestCommand::run(options, out, err), 0) << out.str() << err.str();
  EXPECT_NE(out.str().find("2 passed, 0 failed\n"), std::string::npos) << out.str();
}

}  // namespace
