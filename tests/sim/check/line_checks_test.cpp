/*
 * Tests the functions that judge one expectation: two JSON values compared, the URLs opened, the
 * log lines, and a value looked up in a state. Comparing values gives a plain bool, while the
 * other checks give a CheckResult whose verdict and message are tested separately, so a right
 * verdict with a wrong explanation still fails. A state check needs a StatePath parsed from text
 * first. The tests share no data and can run in any order.
 */
#include "tools/sim/check/LineChecks.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace check = sim::check;
using check::CompareOp;
using nlohmann::json;

// Integers and decimals compare by value, so 2 equals 2.0, but the text "2" does not equal 2.
// About allows a distance of 0.01: 32.51 and 32.49 hold against 32.5, while 32.52 is 0.02 away and
// does not.
TEST(ValueComparison, ComparesNumbersByValueAndOtherValuesAsJson) {
  struct Case {
    json actual;
    CompareOp op;
    json expected;
    bool holds;
  };
  // NaN equals nothing, not even itself, so its row expects Equal to fail. The JSON library dumps
  // it as null, which is how it reads in the trace below.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {2, CompareOp::Equal, 2.0, true},
      {2.5, CompareOp::Equal, 2, false},
      {2.5, CompareOp::NotEqual, 2, true},
      {"2", CompareOp::Equal, 2, false},
      {nullptr, CompareOp::Equal, nullptr, true},
      {nullptr, CompareOp::NotEqual, 0, true},
      {false, CompareOp::Equal, false, true},
      {"text", CompareOp::Equal, "text", true},
      {json::array({1, 2}), CompareOp::Equal, 1, false},
      {1, CompareOp::Less, 2, true},
      {2, CompareOp::Less, 2, false},
      {2, CompareOp::LessOrEqual, 2, true},
      {3, CompareOp::Greater, 2.5, true},
      {2.5, CompareOp::GreaterOrEqual, 2.5, true},
      {"b", CompareOp::Greater, "a", false},  // orderings hold between numbers only
      {nullptr, CompareOp::Less, 1, false},
      {32.509, CompareOp::About, 32.5, true},
      {32.51, CompareOp::About, 32.5, true},
      {32.49, CompareOp::About, 32.5, true},
      {32.52, CompareOp::About, 32.5, false},
      {"32.5", CompareOp::About, 32.5, false},
      {nan, CompareOp::Equal, nan, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.actual.dump() + " " + std::string(check::compareOpText(c.op)) + " " + c.expected.dump());
    EXPECT_EQ(check::compareValues(c.actual, c.op, c.expected), c.holds);
  }
}

TEST(LineChecks, OpenAndNoOpenLookAtTheURLsSinceTheLastCheck) {
  struct Case {
    std::vector<std::string> opened;
    const char* url;  // null: expect no-open
    bool passed;
    const char* message;
  };
  const Case cases[] = {
      {{"tel://5550192"}, "tel://5550192", true, "expected open tel://5550192, got open tel://5550192"},
      {{"sms://5550192"}, "tel://5550192", false, "expected open tel://5550192, got open sms://5550192"},
      {{}, "tel://5550192", false, "expected open tel://5550192, got no URL opened"},
      {{"tel://1", "tel://1"}, "tel://1", false, "expected open tel://1, got 2 URLs opened: tel://1, tel://1"},
      {{}, nullptr, true, "expected no URL opened, got no URL opened"},
      {{"tel://1"}, nullptr, false, "expected no URL opened, got open tel://1"},
  };
  for (const Case& c : cases) {
    // A null url selects the check that nothing was opened, which takes no expected URL.
    check::CheckResult result = c.url ? check::checkOpen(c.opened, c.url) : check::checkNoOpen(c.opened);
    EXPECT_EQ(result.passed, c.passed) << c.message;
    EXPECT_EQ(result.message(), c.message);
  }
}

// The whole line has to match: "Items removed." is the end of the second line and still fails.
TEST(LineChecks, LogLooksForAnEqualLine) {
  const std::vector<std::string> lines = {"[-] Tapdeck : TapdeckView added.", "[-] Tapdeck : Items removed."};
  check::CheckResult found = check::checkLog(lines, "[-] Tapdeck : Items removed.");
  EXPECT_TRUE(found.passed);
  check::CheckResult part = check::checkLog(lines, "Items removed.");
  EXPECT_FALSE(part.passed);
  EXPECT_EQ(part.message(),
            "expected log \"Items removed.\", got logs \"[-] Tapdeck : TapdeckView added.\", \"[-] Tapdeck : Items removed.\"");
  EXPECT_EQ(check::checkLog({}, "x").message(), "expected log \"x\", got no log line");
}

// Messages repeat the path as typed, so sliders[-1] keeps its negative index, and values appear as
// JSON, with texts in quotes.
TEST(LineChecks, StateWritesThePathTheValueFoundAndWhatIsMissing) {
  const json state = json::parse(R"({"sliders": [{"contact_parent": 2, "subviews": [{"title": "AB"}]}]})");
  struct Case {
    const char* path;
    CompareOp op;
    json expected;
    bool passed;
    const char* message;
  };
  const Case cases[] = {
      {"sliders[-1].contact_parent", CompareOp::Equal, 2, true, "expected sliders[-1].contact_parent == 2, got 2"},
      {"sliders[-1].contact_parent", CompareOp::Equal, 3, false, "expected sliders[-1].contact_parent == 3, got 2"},
      {"sliders[0].subviews[0].title", CompareOp::NotEqual, "AB", false,
       "expected sliders[0].subviews[0].title != \"AB\", got \"AB\""},
      {"sliders[0].subviews", CompareOp::Equal, nullptr, false,
       "expected sliders[0].subviews == null, got [{\"title\":\"AB\"}]"},
      {"sliders[1].alpha", CompareOp::Equal, 1, false,
       "expected sliders[1].alpha == 1, got nothing: sliders[1] is missing: sliders has 1 item"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The path is dereferenced below, so a text that does not parse has to end the test here with
    // its error.
    auto path = check::StatePath::parse(c.path, error);
    ASSERT_TRUE(path) << error;
    check::CheckResult result = check::checkState(state, *path, c.op, c.expected);
    EXPECT_EQ(result.passed, c.passed) << c.message;
    EXPECT_EQ(result.message(), c.message);
  }
}
