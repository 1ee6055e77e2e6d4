#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sim/helpers/sim_files.h"
#include "sim/helpers/sim_run.h"
#include "tools/sim/commands/TestCommand.h"

// `tapdeck-sim test` run in the test's process on the sample device with seed 1, its files under a
// temporary folder; each test sets the rest of `options` before calling test().
class TestCommandFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    options.session.files.root = TAPDECK_SAMPLE_DEVICE;
    options.session.files.builtInLayer = TAPDECK_DEVICE_LAYER;
    options.session.outDir = folder.path() / "out";
    options.session.seed = 1;
    options.jobs = 1;
  }

  SimRun test(std::vector<std::string> paths) {
    options.paths = std::move(paths);
    return testCommand(options);
  }

  TempFolder folder;
  sim::SuiteOptions options;
};
