// Which scenarios a batch of file changes plays again under `test --watch`.
#include <gtest/gtest.h>

#include "tools/sim/runner/AffectedScenarios.h"

namespace {

namespace fs = std::filesystem;
using Change = sim::ChangeWatcher::Change;

// Two scenarios in /w/flows, given as a folder; b reads a picture; the device comes from /w/root and a
// vCard file.
sim::ScenarioSet twoScenarios() {
  sim::ScenarioSet set;
  set.scenarios = {{"a", "/w/flows/a.scenario", "", "/w/flows"}, {"b", "/w/flows/b.scenario", "", "/w/flows"}};
  // The three lists run parallel, one entry per scenario: a has an empty input list, b has its
  // picture. A scenario added here needs an entry in each.
  set.unplayable.resize(2);
  set.inputs = {{}, {{"/w/flows/pictures/b-1.png", 3}}};
  return set;
}

// The root and the vCard file lie outside /w/flows, so a change to either can only match through
// these options, not through a scenario's inputs.
sim::SuiteOptions options() {
  sim::SuiteOptions options;
  options.paths = {"/w/flows"};
  options.session.files.root = "/w/root";
  options.session.files.contacts = contacts::ContactsDevice::Source{"/w/cards.vcf", ""};
  return options;
}

// When all is true, playsA and playsB are still false: touches() answers for single scenarios
// only, so a caller has to ask all() as well.
struct ChangeCase {
  const char* what;
  std::vector<Change> changes;
  bool any;
  bool all;
  bool playsA;
  bool playsB;
  const char* described;
};

// GoogleTest finds this by argument lookup and shows the case by its description instead of its
// raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.what; }

class AffectedScenariosTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(AffectedScenariosTest, PlaysAgainWhatTheChangeTouches) {
  const ChangeCase& c = GetParam();
  SCOPED_TRACE(c.what);
  sim::ScenarioSet set = twoScenarios();
  sim::AffectedScenarios affected(options(), c.changes);
  // Which scenario reads the picture is known only from the set, so look() comes before the
  // questions below.
  affected.look(set);
  EXPECT_EQ(affected.any(), c.any);
  EXPECT_EQ(affected.all(), c.all);
  EXPECT_EQ(affected.touches(set.scenarios[0]), c.playsA);
  EXPECT_EQ(affected.touches(set.scenarios[1]), c.playsB);
  EXPECT_EQ(affected.described(), c.described);
}

// A folder change matches by path prefix: /w/flows/pictures touches b because b-1.png lies under
// it. An empty path is how an overflow arrives, and described() leaves out changes that matter to
// nothing, such as notes.txt.
INSTANTIATE_TEST_SUITE_P(
    Changes, AffectedScenariosTest,
    ::testing::Values(
        ChangeCase{"a scenario file: itself", {{"/w/flows/a.scenario", false}}, true, false, true, false,
             "/w/flows/a.scenario"},
        ChangeCase{"a picture: the scenario naming it", {{"/w/flows/pictures/b-1.png", false}}, true, false, false, true,
             "/w/flows/pictures/b-1.png"},
        ChangeCase{"the picture's folder renamed: the scenario naming a file in it", {{"/w/flows/pictures", true}}, true,
             false, false, true, "/w/flows/pictures"},
        ChangeCase{"a new scenario in the folder given: no known one, but a round", {{"/w/flows/c.scenario", false}}, true,
             false, false, false, "/w/flows/c.scenario"},
        ChangeCase{"a file of the root: all", {{"/w/root/var/mobile/settings.plist", false}}, true, true, false, false,
             "/w/root/var/mobile/settings.plist"},
        ChangeCase{"the vCard file the device is made with: all", {{"/w/cards.vcf", false}}, true, true, false, false,
             "/w/cards.vcf"},
        ChangeCase{"an overflowed queue: all", {{"", false}}, true, true, false, false, "(too many changes to tell)"},
        ChangeCase{"a file nothing reads: no round", {{"/w/flows/notes.txt", false}}, false, false, false, false, ""},
        ChangeCase{"two changes, one of them unread", {{"/w/flows/notes.txt", false}, {"/w/flows/b.scenario", false}}, true,
             false, false, true, "/w/flows/b.scenario"}));

}  // namespace
