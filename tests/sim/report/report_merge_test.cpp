#include "tools/sim/report/ReportMerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using sim::ReportMerge;
using sim::ReportSummary;
using sim::ScenarioError;
using sim::ScenarioResult;

namespace {

ReportSummary::Entry entry(std::size_t position, const std::string& name, std::size_t pageIndex, bool passed = true) {
  ScenarioResult result{name, "s/" + name + ".scenario", {}, std::nullopt, 1, 0.5, {}};
  if (!passed) result.failures.push_back(ScenarioError{3, "expected open tel://1, got no URL opened"});
  char page[64];
  std::snprintf(page, sizeof page, "scenarios/%03zu-%s/index.html", pageIndex + 1, name.c_str());
  return {position, result, std::string(page)};
}

sim::RunIdentity runOf(std::size_t shard) {
  sim::RunIdentity run;
  run.paths = {"s"};
  run.shard = shard;
  run.shards = 2;
  return run;
}

// The shards of a suite of five, 0 a-call .. 4 e-row: each numbered its pages from 1.
std::vector<ReportMerge::Input> shards() {
  return {
      {"shard-2", {5, {entry(1, "b-url", 0, false), entry(4, "e-row", 1)}, runOf(2), std::nullopt}},
      {"shard-1", {5, {entry(0, "a-call", 0), entry(2, "c-mail", 1), entry(3, "d-tap", 2, false)}, runOf(1), std::nullopt}},
  };
}

std::string planError(const std::vector<ReportMerge::Input>& inputs) {
  std::string error;
  EXPECT_FALSE(ReportMerge::plan(inputs, runOf(1).whole(), error).has_value());
  return error;
}

}  // namespace

// Every scenario at its place in the suite, its page moved to the folder an unsharded run gives it.
TEST(ReportMerge, ShardsJoinInTheSuitesOrderWithThePagesOfAnUnshardedRun) {
  std::string error;
  auto plan = ReportMerge::plan(shards(), runOf(1).whole(), error);
  ASSERT_TRUE(plan) << error;
  EXPECT_EQ(plan->summary.suiteSize, 5u);
  EXPECT_EQ(plan->summary.run.command(), "test s");
  std::vector<std::string> names;
  std::vector<std::string> pages;
  for (const ReportSummary::Entry& merged : plan->summary.entries) {
    names.push_back(merged.result.name);
    pages.push_back(merged.page.value_or("none"));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a-call", "b-url", "c-mail", "d-tap", "e-row"}));
  EXPECT_EQ(pages, (std::vector<std::string>{"scenarios/001-a-call/index.html", "scenarios/002-b-url/index.html",
                                             "scenarios/003-c-mail/index.html", "scenarios/004-d-tap/index.html",
                                             "scenarios/005-e-row/index.html"}));
  EXPECT_EQ(plan->summary.entries[3].result.failures.size(), 1u);
  ASSERT_EQ(plan->copies.size(), 5u);
  // d-tap was the third of shard-1 (the second input).
  EXPECT_EQ(plan->copies[3].input, 1u);
  EXPECT_EQ(plan->copies[3].from, "scenarios/003-d-tap");
  EXPECT_EQ(plan->copies[3].to, "scenarios/004-d-tap");
}

// A scenario whose process left no page is listed without one, and nothing is copied for it.
TEST(ReportMerge, AScenarioWithoutAPageStaysWithoutOne) {
  std::vector<ReportMerge::Input> inputs = shards();
  inputs[0].summary.entries[0].page.reset();
  std::string error;
  auto plan = ReportMerge::plan(inputs, runOf(1).whole(), error);
  ASSERT_TRUE(plan) << error;
  EXPECT_FALSE(plan->summary.entries[1].page);
  EXPECT_EQ(plan->copies.size(), 4u);
}

// Inputs that overlap or disagree are refused, each case named with its folders.
TEST(ReportMerge, OverlapsAndDisagreementsAreNamed) {
  std::vector<ReportMerge::Input> twice = shards();
  twice.push_back(twice[0]);
  EXPECT_EQ(planError(twice),
            "report folders that overlap or disagree:\n  'b-url' in shard-2 twice\n  'e-row' in shard-2 twice");

  std::vector<ReportMerge::Input> otherSuite = shards();
  otherSuite[1].summary.suiteSize = 4;
  otherSuite[1].summary.entries.pop_back();
  EXPECT_EQ(planError(otherSuite),
            "report folders that overlap or disagree:\n  shard-2 is of a suite of 5 scenarios, shard-1 of 4");

  // Shards of different runs (a scenario added in between): one place held by two.
  std::vector<ReportMerge::Input> moved = shards();
  moved[1].summary.entries[1].position = 1;
  EXPECT_EQ(planError(moved),
            "report folders that overlap or disagree:\n  scenario 2 of the suite is 'b-url' in shard-2, 'c-mail' in shard-1");

  std::vector<ReportMerge::Input> outside = shards();
  outside[0].summary.entries[1].page = "../../elsewhere/index.html";
  EXPECT_EQ(planError(outside), "report folders that overlap or disagree:\n  'e-row' in shard-2 has its page outside the "
                                "report: ../../elsewhere/index.html");
  EXPECT_EQ(planError({}), "no report folder to merge");
}

// What a report's summary says comes back as it was, and a summary past its suite's end is refused.
TEST(ReportMerge, SummariesReadBackAsWritten) {
  ReportSummary::Summary summary = shards()[1].summary;
  summary.entries[1].page.reset();
  std::string error;
  auto read = ReportSummary::parse(ReportSummary::write(summary), error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->entries.size(), 3u);
  EXPECT_EQ(read->suiteSize, 5u);
  EXPECT_EQ(read->entries[2].position, 3u);
  EXPECT_EQ(read->entries[2].result.messages(), summary.entries[2].result.messages());
  EXPECT_FALSE(read->entries[1].page);
  EXPECT_EQ(read->entries[0].page, summary.entries[0].page);
  EXPECT_EQ(read->run.command(), "test s --shard 1/2");
  EXPECT_FALSE(read->cutShort);
  summary.cutShort = "SIGINT";
  EXPECT_EQ(ReportSummary::parse(ReportSummary::write(summary), error)->cutShort, "SIGINT");

  summary.suiteSize = 3;
  EXPECT_FALSE(ReportSummary::parse(ReportSummary::write(summary), error));
  EXPECT_EQ(error, "scenario 'd-tap' stands past the end of its suite");
  EXPECT_FALSE(ReportSummary::parse("<html>", error));
  // One that does not say which run it is of.
  nlohmann::json unnamed = nlohmann::json::parse(ReportSummary::write(shards()[1].summary));
  unnamed.erase("run");
  EXPECT_FALSE(ReportSummary::parse(unnamed.dump(), error));
  EXPECT_EQ(error, "it does not say which run of tapdeck-sim test it is of");
}
