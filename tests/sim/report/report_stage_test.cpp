#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "sim/helpers/sim_files.h"
#include "tools/sim/report/ReportStage.h"

namespace {


// A report folder with an earlier report of three scenarios, and files of the user's own.
fs::path earlierReport(const TempFolder& folder) {
  const fs::path report = folder.path() / "report";
  writeText(report / "index.html", "earlier index");
  writeText(report / "report.json", "earlier summary");
  for (const char* page : {"001-a", "002-b", "003-gone"})
    writeText(report / "scenarios" / page / "index.html", "earlier");
  writeText(report / "notes.txt", "mine");
  writeText(report / "scenarios/README", "mine too");
  return report;
}

}  // namespace

// Installed, the report is the new one alone: its pages over the earlier ones, the earlier pages it does
// not link gone, the user's files kept, nothing of the stage left.
TEST(ReportStage, InstalledItIsTheNewReportWhole) {
  TempFolder folder;
  const fs::path report = earlierReport(folder);
  std::string error;
  auto stage = sim::ReportStage::open(report, error);
  ASSERT_TRUE(stage) << error;
  writeText(stage->folder() / "scenarios/001-a/index.html", "new a");
  writeText(stage->folder() / "scenarios/001-a/line-0001.png", "new picture");
  // A page written but not linked (its scenario ended after the run was cut short) does not come in.
  writeText(stage->folder() / "scenarios/004-late/index.html", "new late");
  EXPECT_TRUE(stage->holds("scenarios/001-a/index.html"));
  EXPECT_FALSE(stage->holds("scenarios/002-b/index.html"));
  // b kept from an earlier round (a watch), a linked without a page of its own.
  auto installError = stage->install("new index", "new summary",
                                     {"scenarios/001-a/index.html", "scenarios/002-b/index.html"});
  ASSERT_FALSE(installError) << *installError;
  stage.reset();
  EXPECT_EQ(regularFilesUnder(report),
            (std::map<std::string, std::string>{{"index.html", "new index"},
                                                {"report.json", "new summary"},
                                                {"notes.txt", "mine"},
                                                {"scenarios/README", "mine too"},
                                                {"scenarios/001-a/index.html", "new a"},
                                                {"scenarios/001-a/line-0001.png", "new picture"},
                                                {"scenarios/002-b/index.html", "earlier"}}));
  std::set<std::string> entries;
  for (const auto& entry : fs::directory_iterator(report)) entries.insert(entry.path().filename().string());
  EXPECT_EQ(entries, (std::set<std::string>{"index.html", "report.json", "notes.txt", "scenarios"}));
}

// A stage left by a run killed outright goes with the next run's; one of a process still running stays.
TEST(ReportStage, AStageOfAProcessGoneIsRemoved) {
  TempFolder folder;
  const fs::path report = earlierReport(folder);
  // No process has a number this large (the kernel's limit is 2^22).
  writeText(report / ".tapdeck-sim-report-99999999-abcdef/scenarios/001-a/index.html", "abandoned");
  const fs::path running = report / (".tapdeck-sim-report-" + std::to_string(getppid()) + "-abcdef");
  writeText(running / "scenarios/001-a/index.html", "another run's");
  std::string error;
  auto stage = sim::ReportStage::open(report, error);
  ASSERT_TRUE(stage) << error;
  EXPECT_FALSE(fs::exists(report / ".tapdeck-sim-report-99999999-abcdef"));
  EXPECT_TRUE(fs::exists(running));
}

// Not installed (the run failed or was stopped before anything ended), the earlier report is as it was.
TEST(ReportStage, NotInstalledItLeavesTheEarlierReportAsItWas) {
  TempFolder folder;
  const fs::path report = earlierReport(folder);
  const auto before = regularFilesUnder(report);
  {
    std::string error;
    auto stage = sim::ReportStage::open(report, error);
    ASSERT_TRUE(stage) << error;
    writeText(stage->folder() / "scenarios/001-a/index.html", "new a");
  }
  EXPECT_EQ(regularFilesUnder(report), before);

  writeText(folder.path() / "file", "");
  std::string error;
  EXPECT_FALSE(sim::ReportStage::open(folder.path() / "file/report", error));
  EXPECT_EQ(
      error.rfind("cannot write in the report folder " + (folder.path() / "file/report").string() + ": ", 0),
      0u)
      << error;
}
