// What a scenario stepped through on the studio's page may write: its snapshot, state and tree lines
// write inside the studio's out folder, and a line naming a file elsewhere is that line's error.
#include <gtest/gtest.h>

#include "sim/helpers/sim_files.h"
#include "tools/sim/studio/ScenarioStepper.h"

TEST(ScenarioStepper, WritesOnlyInsideTheOutFolder) {
  TempFolder folder;
  const fs::path out = folder.path() / "out";
  const fs::path outside = folder.path() / "elsewhere.json";
  writeText(folder.path() / "steps.scenario", "present\nwait idle\nstate " + outside.string() +
                                                  "\ntree ../climbs-out.txt\nstate inside/state.json\n"
                                                  "snapshot /nowhere/row.png\n");
  sim::SessionOptions options;
  options.files.root = TAPDECK_SAMPLE_DEVICE;
  options.files.builtInLayer = TAPDECK_DEVICE_LAYER;
  options.outDir = out;
  std::string error;
  auto stepper = sim::ScenarioStepper::load(folder.path() / "steps.scenario", options, error);
  ASSERT_TRUE(stepper) << error;
  const auto& lines = stepper->lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_FALSE(lines[1].error);
  ASSERT_TRUE(lines[2].error);
  EXPECT_EQ(*lines[2].error, "cannot write " + outside.string() + ": files are written only inside " + out.string());
  EXPECT_FALSE(fs::exists(outside));
  // The run stops at the first line that cannot be carried out.
  EXPECT_FALSE(lines[3].played);
  EXPECT_FALSE(fs::exists(folder.path() / "climbs-out.txt"));

  writeText(folder.path() / "steps.scenario", "present\ntree ../climbs-out.txt\n");
  stepper = sim::ScenarioStepper::load(folder.path() / "steps.scenario", options, error);
  ASSERT_TRUE(stepper) << error;
  ASSERT_TRUE(stepper->lines()[1].error);
  EXPECT_NE(stepper->lines()[1].error->find("cannot write ../climbs-out.txt"), std::string::npos);

  writeText(folder.path() / "steps.scenario", "present\nstate inside/state.json\nsnapshot row.png\n");
  stepper = sim::ScenarioStepper::load(folder.path() / "steps.scenario", options, error);
  ASSERT_TRUE(stepper) << error;
  for (const auto& line : stepper->lines()) EXPECT_FALSE(line.error) << line.number << ": " << *line.error;
  EXPECT_TRUE(fs::exists(out / "inside/state.json"));
  EXPECT_TRUE(fs::exists(out / "row.png"));
}
