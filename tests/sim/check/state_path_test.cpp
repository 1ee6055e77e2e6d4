/*
 * Tests paths such as sliders[-1].alpha, from their text to the value they reach in a JSON state.
 * Each case parses a path and looks it up in the same constant state. The result holds either the
 * value or a sentence that names the part where the lookup stopped.
 */
#include "tools/sim/check/StatePath.h"

#include <gtest/gtest.h>

using nlohmann::json;
using sim::check::StatePath;

namespace {

const json kState = json::parse(R"({
  "time": 1.5,
  "container": null,
  "log": ["added", "removed"],
  "sliders": [
    {"alpha": 1, "contact_parent": null, "subviews": [{"center": [32.5, 50]}, {"center": [97.5, 50]}, {"center": [162.5, 50]}],
     "mail": {"home": "a@example.com", "work": "b@example.com"}}
  ]
})");

// An EXPECT is used because an ASSERT cannot return from a function that gives a value. After a
// failed parse the empty path lets the test go on, with the failure already recorded.
StatePath parsed(const std::string& text) {
  std::string error;
  auto path = StatePath::parse(text, error);
  EXPECT_TRUE(path) << text << ": " << error;
  return path.value_or(StatePath{});
}

}  // namespace

// A negative index counts from the end: log has 2 items, so log[-2] is the first. A length counts
// the items of an array or the members of an object.
TEST(StatePath, FindsValuesByNameIndexAndLength) {
  const std::pair<const char*, json> cases[] = {
      {"time", 1.5},
      {"container", nullptr},
      {"log[0]", "added"},
      {"log[-1]", "removed"},
      {"log[-2]", "added"},
      {"log.length", 2},
      {"sliders.length", 1},
      {"sliders[-1].subviews[2].center[0]", 162.5},
      {"sliders[0].subviews[-3].center[1]", 50},
      {"sliders[0].subviews.length", 3},
      {"sliders[0].mail.length", 2},
      {"sliders[0].mail.home", "a@example.com"},
      {"sliders[0].contact_parent", nullptr},
      {"sliders[0].subviews[1].center", json::array({97.5, 50})},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    StatePath::Found found = parsed(text).lookUp(kState);
    // This asks whether a value was found, not whether it is true: container is null and still
    // counts as found.
    ASSERT_TRUE(found.value) << found.missing;
    EXPECT_EQ(*found.value, value);
  }
}

// The sentence names the first part that fails, not the whole path: container.frame[1] stops at
// container.frame, because container is null.
TEST(StatePath, SaysWhichPartIsMissing) {
  const std::pair<const char*, const char*> cases[] = {
      {"sliders[1].alpha", "sliders[1] is missing: sliders has 1 item"},
      {"sliders[-2].alpha", "sliders[-2] is missing: sliders has 1 item"},
      {"log[2]", "log[2] is missing: log has 2 items"},
      {"nothing", "nothing is missing: the state has no \"nothing\""},
      {"sliders[0].beta", "sliders[0].beta is missing: sliders[0] has no \"beta\""},
      {"container.frame[1]", "container.frame is missing: container is null, not an object"},
      {"time[0]", "time[0] is missing: time is number, not an array"},
      {"sliders[0].subviews[0].center[0].x", "sliders[0].subviews[0].center[0].x is missing: "
                                             "sliders[0].subviews[0].center[0] is number, not an object"},
      {"time.length", "time.length is missing: time is number, which has no length"},
      // A bare `length` is a name: the state has no such member.
      {"length", "length is missing: the state has no \"length\""},
  };
  for (const auto& [text, missing] : cases) {
    SCOPED_TRACE(text);
    StatePath::Found found = parsed(text).lookUp(kState);
    EXPECT_FALSE(found.value);
    EXPECT_EQ(found.missing, missing);
  }
}
