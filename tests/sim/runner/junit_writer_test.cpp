/*
 * Writes scenario results as JUnit XML and parses the text back, so that the checks are on what a
 * reader of the file gets and not on its exact layout. The first test covers outcomes, counts,
 * times and bytes that XML cannot hold; the second covers folders, the run's facts and skipped
 * scenarios. Cases are looked up by position, which relies on the writer keeping the order of the
 * results.
 */
#include "tools/sim/runner/JUnitWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "sim/helpers/junit_xml.h"

using sim::ScenarioError;
using sim::ScenarioResult;

TEST(JUnitWriter, OneCasePerScenarioWithFailuresAndErrorsAsCISystemsReadThem) {
  // The two numbers differ so that a mix-up shows: the case's time comes from the 0.25, not the
  // 2.5.
  ScenarioResult passed{"fan-out", "scenarios/fan-out.scenario", {}, std::nullopt, 2.5, 0.25, {}};
  ScenarioResult failed{"call", "scenarios/call.scenario",
                        {{4, "expected open tel://1, got no URL opened"}, {6, "expected log \"x\", got no log line"}},
                        std::nullopt, 1, 0.5, {}};
  ScenarioResult broken{"broken", "scenarios/broken.scenario", {}, ScenarioError{2, "unknown command 'jump'"}, 0, 0.125, {}};
  // Bytes that are not UTF-8, a control character and markup in a message.
  ScenarioResult odd{"odd <&>", "odd.scenario", {{1, "got \"\xff\x01<tag>&\""}}, std::nullopt, 0, 0, {}};

  JUnitDocument report = JUnitDocument::parse(sim::JUnitWriter::write({passed, failed, broken, odd}, "tapdeck-sim"));
  ASSERT_TRUE(report.valid()) << report.error();
  EXPECT_EQ(report.suite["name"], "tapdeck-sim");
  EXPECT_EQ(report.suite["tests"], "4");
  // Counts are of cases: call has two failures and odd has one, which makes 2, and broken counts
  // as an error instead.
  EXPECT_EQ(report.suite["failures"], "2");
  EXPECT_EQ(report.suite["errors"], "1");
  // The sum 0.25 + 0.5 + 0.125 + 0, written with three decimals.
  EXPECT_EQ(report.suite["time"], "0.875");
  ASSERT_EQ(report.cases.size(), 4u);

  EXPECT_EQ(report.cases[0].attributes["name"], "fan-out");
  EXPECT_EQ(report.cases[0].attributes["file"], "scenarios/fan-out.scenario");
  EXPECT_EQ(report.cases[0].attributes["classname"], "scenarios");
  EXPECT_EQ(report.cases[0].attributes["time"], "0.250");
  EXPECT_EQ(report.cases[0].outcome, "");

  EXPECT_EQ(report.cases[1].outcome, "failure");
  // The message carries the first failure; the text carries both, one a line.
  EXPECT_EQ(report.cases[1].message, "scenarios/call.scenario:4: expected open tel://1, got no URL opened");
  EXPECT_EQ(report.cases[1].text,
            "scenarios/call.scenario:4: expected open tel://1, got no URL opened\n"
            "scenarios/call.scenario:6: expected log \"x\", got no log line\n");

  EXPECT_EQ(report.cases[2].outcome, "error");
  EXPECT_EQ(report.cases[2].message, "scenarios/broken.scenario:2: unknown command 'jump'");

  EXPECT_EQ(report.cases[3].attributes["name"], "odd <&>");
  EXPECT_EQ(report.cases[3].attributes["classname"], ".") << "a file of the working folder";
  // The byte 0xFF is not valid UTF-8 and 0x01 is not allowed in XML 1.0, so each becomes U+FFFD,
  // the bytes EF BF BD. The markup comes back unchanged.
  EXPECT_EQ(report.cases[3].message, "odd.scenario:1: got \"\xEF\xBF\xBD\xEF\xBF\xBD<tag>&\"");
}

// CI shows a suite's folders by the cases' classnames, and the run's facts by the suite's properties;
// a scenario the runner left unplayed is skipped, with why.
TEST(JUnitWriter, TheSuiteSaysWhenAndHowItRanAndCasesAreGroupedByFolder) {
  ScenarioResult deep{"by-label/call", "tests/scenarios/by-label/call.scenario", {}, std::nullopt, 0, 0.5, {}};
  // The dots in this path must fold away, or its folder would be shown apart from tests/scenarios.
  ScenarioResult up{"call", "./tests/scenarios/../scenarios/call.scenario", {}, std::nullopt, 0, 0.5, {}};
  ScenarioResult left{"row", "/abs/row.scenario", {}, std::nullopt, 0, 0, {}};
  left.notPlayed = "not played: 1 scenario failed before it could start (--max-failures 1)";
  const sim::JUnitWriter::Run run{"2027-01-03T14:02:31", {{"seed", "7"}, {"shard", "2/4"}, {"matrix", "none"}}};

  JUnitDocument report = JUnitDocument::parse(sim::JUnitWriter::write({deep, up, left}, "tapdeck-sim", run));
  ASSERT_TRUE(report.valid()) << report.error();
  EXPECT_EQ(report.suite["timestamp"], "2027-01-03T14:02:31");
  EXPECT_EQ(report.properties, run.properties);
  EXPECT_EQ(report.suite["tests"], "3");
  EXPECT_EQ(report.suite["skipped"], "1");
  // An unplayed scenario counts among the tests and the skipped but not among the failures.
  EXPECT_EQ(report.suite["failures"], "0");
  ASSERT_EQ(report.cases.size(), 3u);
  EXPECT_EQ(report.cases[0].attributes["classname"], "tests/scenarios/by-label");
  EXPECT_EQ(report.cases[1].attributes["classname"], "tests/scenarios");
  EXPECT_EQ(report.cases[2].attributes["classname"], "/abs");
  EXPECT_EQ(report.cases[2].outcome, "skipped");
  // Unlike a failure's message, the reason has no file and line in front.
  EXPECT_EQ(report.cases[2].message, *left.notPlayed);

  // Without a run's facts, neither a timestamp nor properties.
  JUnitDocument bare = JUnitDocument::parse(sim::JUnitWriter::write({deep}, "tapdeck-sim"));
  // count tells a missing attribute from an empty one.
  EXPECT_EQ(bare.suite.count("timestamp"), 0u);
  EXPECT_TRUE(bare.properties.empty());
}
