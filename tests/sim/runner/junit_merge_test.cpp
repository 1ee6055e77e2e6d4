/*
 * Checks that the JUnit files of one run's shards merge back into what the whole run would have
 * written. The helpers build results in memory, JUnitWriter turns them into XML, and JUnitMerge
 * reads that XML, either to join the parts or to tell which run a file is of. Merged text is
 * parsed again and compared case by case, while refusals are compared by their exact message. An
 * input is a name, used in the messages, with its text.
 */
#include "tools/sim/runner/JUnitMerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/helpers/junit_xml.h"
#include "tools/sim/runner/JUnitWriter.h"

using sim::JUnitMerge;
using sim::JUnitWriter;
using sim::RunIdentity;
using sim::ScenarioError;
using sim::ScenarioResult;

namespace {

// A suite in name order: one passes with a warning, one fails twice, one stops, one passes.
std::vector<ScenarioResult> suite() {
  // b-url holds two failed expectations so that counting cases and counting failures give
  // different totals. The times 0.25, 0.5, 0.125, 1.5 and 0 are exact in binary, so their sum does
  // not depend on the order in which parts are merged.
  return {
      {"a-call", "s/a-call.scenario", {}, std::nullopt, 1, 0.25, {"the vCard file has no names"}},
      {"b-url", "s/b-url.scenario", {{4, "expected open tel://1, got no URL opened"}, {6, "expected log \"x\""}},
       std::nullopt, 1, 0.5, {}},
      {"c-broken", "s/c-broken.scenario", {}, ScenarioError{2, "unknown command 'jump'"}, 0, 0.125, {}},
      {"d/row <&>", "s/d/row.scenario", {}, std::nullopt, 1, 1.5, {}},
      {"e-later", "s/e-later.scenario", {}, std::nullopt, 0, 0, {}, "not played: 1 scenario failed (--max-failures 1)"},
  };
}

// Runs made here differ in their shard alone; 1 of 1 stands for a run that is not split.
RunIdentity shardOf(std::size_t shard, std::size_t shards) {
  RunIdentity run;
  run.paths = {"suite", "more/one.scenario"};
  run.shard = shard;
  run.shards = shards;
  run.devices = {"iphone4", "ipad"};
  run.grep = {"a b"};
  return run;
}

std::string junit(const std::vector<ScenarioResult>& results, const RunIdentity& run = shardOf(1, 3)) {
  return JUnitWriter::write(results, "tapdeck-sim", {"", run.properties()});
}

// Properties are left out of the comparison because the two files name different shards, 1/1 and
// 1/3.
void expectSameCases(const JUnitDocument& actual, const JUnitDocument& expected) {
  EXPECT_EQ(actual.suite, expected.suite);
  // Stops here on a different count, since the loop indexes both lists by the expected one.
  ASSERT_EQ(actual.cases.size(), expected.cases.size());
  for (std::size_t i = 0; i < expected.cases.size(); ++i) {
    SCOPED_TRACE(expected.cases[i].attributes.at("name"));
    EXPECT_EQ(actual.cases[i].attributes, expected.cases[i].attributes);
    EXPECT_EQ(actual.cases[i].outcome, expected.cases[i].outcome);
    EXPECT_EQ(actual.cases[i].message, expected.cases[i].message);
    EXPECT_EQ(actual.cases[i].text, expected.cases[i].text);
  }
}

}  // namespace

TEST(JUnitMerge, ShardsInAnyOrderMergeIntoTheUnshardedFile) {
  std::vector<ScenarioResult> all = suite();
  JUnitDocument whole = JUnitDocument::parse(junit(all));
  ASSERT_TRUE(whole.valid()) << whole.error();
  // Parts given out of order, with cases out of name order inside them, and an empty part.
  const std::vector<JUnitMerge::Input> inputs{
      {"2.xml", junit({all[3], all[4], all[1]})}, {"3.xml", junit({})}, {"1.xml", junit({all[2], all[0]})}};
  std::string error;
  // The caller hands in the run that the merged file will name, here 1/1, although the parts say
  // 1/3.
  auto merged = JUnitMerge::merge(inputs, shardOf(1, 1), error);
  ASSERT_TRUE(merged) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(merged->tests, 5u);
  // One, not two: b-url counts once however many of its expectations failed.
  EXPECT_EQ(merged->failures, 1u);
  EXPECT_EQ(merged->errors, 1u);
  EXPECT_EQ(merged->skipped, 1u);
  JUnitDocument document = JUnitDocument::parse(merged->xml);
  ASSERT_TRUE(document.valid()) << document.error();
  expectSameCases(document, whole);
  // It says it is of the whole run.
  std::string runError;
  auto run = JUnitMerge::runOf({"merged.xml", merged->xml}, runError);
  ASSERT_TRUE(run) << runError;
  EXPECT_EQ(run->command(), "test suite more/one.scenario --devices iphone4,ipad --grep 'a b'");
  // The warnings stay with their case.
  EXPECT_NE(merged->xml.find("<system-err>the vCard file has no names\n</system-err>"), std::string::npos)
      << merged->xml;
}

TEST(JUnitMerge, RefusesOverlapsAndFilesThatAreNotASuite) {
  std::vector<ScenarioResult> all = suite();
  struct Case {
    std::vector<JUnitMerge::Input> inputs;
    std::string error;
  };
  // Overlaps are listed as the inputs reveal them: 2.xml repeats b-url before 3.xml repeats
  // a-call, so b-url comes first.
  const Case cases[] = {
      {{{"1.xml", junit({all[0], all[1]})}, {"2.xml", junit({all[1], all[2]})}, {"3.xml", junit({all[0]})}},
       "test cases in more than one input:\n  'b-url' in 1.xml and 2.xml\n"
       "  'a-call' in 1.xml and 3.xml"},
      {{{"1.xml", junit({all[0]})}, {"1.xml", junit({all[0]})}},
       "test cases in more than one input:\n  'a-call' in 1.xml twice"},
      {{{"bad.xml", "<testsuite><testcase"}}, "bad.xml is not a JUnit file of tapdeck-sim test (no <testsuite> at its root)"},
      {{{"many.xml", "<testsuites/>"}}, "many.xml is not a JUnit file of tapdeck-sim test (no <testsuite> at its root)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(JUnitMerge::merge(c.inputs, shardOf(1, 1), error));
    EXPECT_EQ(error, c.error);
  }
}

// Each file says which run it is of, or is blamed for not saying it.
TEST(JUnitMerge, AFileSaysWhichRunItIsOf) {
  const std::string good = junit({suite()[0]}, shardOf(2, 3));
  std::string error;
  auto run = JUnitMerge::runOf({"2.xml", good}, error);
  ASSERT_TRUE(run) << error;
  EXPECT_EQ(run->command(), "test suite more/one.scenario --devices iphone4,ipad --grep 'a b' --shard 2/3");
  // sameRun passes over the shard's number but not the count of shards: 2/3 goes with 1/3 and not
  // with 1/2.
  EXPECT_TRUE(run->sameRun(shardOf(1, 3)));
  EXPECT_FALSE(run->sameRun(shardOf(1, 2)));

  // Swaps the first match in a copy of the good file. The text sought must be in it: otherwise
  // find gives npos and replace throws std::out_of_range.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string xml;
    std::string error;
  };
  // A wrong root or suite name gets one message, missing or unusable properties the other. 4/3 has
  // the form I/N, but its shard lies beyond the count, so it is refused too.
  const Case cases[] = {
      {JUnitWriter::write({suite()[0]}, "tapdeck-sim"),
       "x.xml does not say which run of tapdeck-sim test it is of (no <properties>)"},
      {replaced("name=\"tapdeck-sim\"", "name=\"\""), "x.xml is not a JUnit file of tapdeck-sim test (its suite is named '')"},
      {replaced("value=\"2/3\"", "value=\"4/3\""),
       "x.xml does not say which run of tapdeck-sim test it is of (shard '4/3' is not I/N)"},
      {replaced("name=\"shard\"", "name=\"part\""),
       "x.xml does not say which run of tapdeck-sim test it is of (no shard property)"},
      {"<testsuite", "x.xml is not a JUnit file of tapdeck-sim test (no <testsuite> at its root)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    // error is shared by the loop, so a failing call has to replace the earlier text, not add to
    // it.
    EXPECT_FALSE(JUnitMerge::runOf({"x.xml", c.xml}, error));
    EXPECT_EQ(error, c.error);
  }
}
