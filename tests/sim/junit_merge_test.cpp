/*
 * Writes a small suite as several partial JUnit reports, merges them and holds the result against
 * the report written from the whole suite at once. Both reports are read back through
 * JUnitDocument, so what counts is the parsed content and not the bytes. A second table feeds in
 * sets of reports that must be refused and compares the error text exactly.
 */
#include "tools/sim/runner/JUnitMerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "junit_xml.h"
#include "tools/sim/runner/JUnitWriter.h"

using sim::JUnitMerge;
using sim::JUnitWriter;
using sim::ScenarioError;
using sim::ScenarioResult;

namespace {

// A suite in name order: one passes with a warning, one fails twice, one stops, one passes.
std::vector<ScenarioResult> suite() {
  // The times are sums of powers of two, so their total of 2.375 is exact in whatever order a
  // merge adds them.
  return {
      {"a-call", "s/a-call.scenario", {}, std::nullopt, 1, 0.25, {"the vCard file has no names"}},
      {"b-url", "s/b-url.scenario", {{4, "expected open tel://1, got no URL opened"}, {6, "expected log \"x\""}},
       std::nullopt, 1, 0.5, {}},
      {"c-broken", "s/c-broken.scenario", {}, ScenarioError{2, "unknown command 'jump'"}, 0, 0.125, {}},
      {"d/row <&>", "s/d/row.scenario", {}, std::nullopt, 1, 1.5, {}},
  };
}

std::string junit(const std::vector<ScenarioResult>& results) { return JUnitWriter::write(results, "tapdeck-sim"); }

// Comparing the suite attributes as whole maps covers the name, the totals and the time together.
// The size check has to stop the function, since the loop indexes both lists by the same position.
void expectSameCases(const JUnitDocument& actual, const JUnitDocument& expected) {
  EXPECT_EQ(actual.suite, expected.suite);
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
      {"2.xml", junit({all[3], all[1]})}, {"3.xml", junit({})}, {"1.xml", junit({all[2], all[0]})}};
  std::string error;
  auto merged = JUnitMerge::merge(inputs, error);
  ASSERT_TRUE(merged) << error;
  EXPECT_EQ(error, "");
  // Counts are per test case: 'b-url' has two unmet expectations but adds one failure, and
  // 'c-broken' is the one error.
  EXPECT_EQ(merged->tests, 4u);
  EXPECT_EQ(merged->failures, 1u);
  EXPECT_EQ(merged->errors, 1u);
  JUnitDocument document = JUnitDocument::parse(merged->xml);
  ASSERT_TRUE(document.valid()) << document.error();
  // The cases are compared by position, so d, b, c, a from the inputs must come out as a, b, c, d.
  expectSameCases(document, whole);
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
  // Shared names are gathered over all inputs before refusing, in the order they are met: 'b-url'
  // shows up in 2.xml, then 'a-call' in 3.xml. Broken XML and a wrong root get the same message,
  // and the suite name is set by the files before the one that differs.
  const Case cases[] = {
      {{{"1.xml", junit({all[0], all[1]})}, {"2.xml", junit({all[1], all[2]})}, {"3.xml", junit({all[0]})}},
       "test cases in more than one input:\n  'b-url' in 1.xml and 2.xml\n"
       "  'a-call' in 1.xml and 3.xml"},
      {{{"1.xml", junit({all[0]})}, {"1.xml", junit({all[0]})}},
       "test cases in more than one input:\n  'a-call' in 1.xml twice"},
      {{{"bad.xml", "<testsuite><testcase"}}, "bad.xml is not a JUnit file of tapdeck-sim test (no <testsuite> at its root)"},
      {{{"many.xml", "<testsuites/>"}}, "many.xml is not a JUnit file of tapdeck-sim test (no <testsuite> at its root)"},
      {{{"1.xml", junit({all[0]})}, {"other.xml", JUnitWriter::write({all[1]}, "other")}},
       "other.xml is of the suite 'other', the files before it of 'tapdeck-sim'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(JUnitMerge::merge(c.inputs, error));
    EXPECT_EQ(error, c.error);
  }
}
