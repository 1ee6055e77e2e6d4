#include "tools/sim/runner/NameFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using sim::NameFilter;

namespace {

using Patterns = std::vector<std::string>;

struct Case {
  Patterns grep;
  Patterns grepInvert;
  std::vector<std::size_t> picked;
};

}  // namespace

TEST(NameFilter, PicksNamesContainingGrepAndNotGrepInvert) {
  const std::vector<std::string> names{"call", "by-label/call-by-label", "by-label/mail", "landscape", "Call"};
  const Case cases[] = {
      {{}, {}, {0, 1, 2, 3, 4}},
      {{"call"}, {}, {0, 1}},  // case counts
      {{"by-label/"}, {}, {1, 2}},
      {{}, {"label"}, {0, 3, 4}},
      {{"call"}, {"label"}, {0}},
      {{"label"}, {"label"}, {}},
      {{"nothing"}, {}, {}},
      // Repeated: a name any --grep matches, and none of the --grep-invert ones.
      {{"mail", "land"}, {}, {2, 3}},
      {{}, {"mail", "Call"}, {0, 1, 3}},
      {{"call", "Call"}, {"label"}, {0, 4}},
  };
  for (const Case& c : cases) {
    NameFilter filter(c.grep, c.grepInvert);
    EXPECT_EQ(filter.positionsIn(names), c.picked) << filter.describe();
  }
  EXPECT_EQ(NameFilter(Patterns{"call"}, Patterns{"label"}).describe(), "--grep 'call' and --grep-invert 'label'");
  EXPECT_EQ(NameFilter(Patterns{}, Patterns{"label"}).describe(), "--grep-invert 'label'");
  EXPECT_EQ(NameFilter(Patterns{"a", "/b+/"}, Patterns{"c", "d"}).describe(),
            "--grep 'a' or '/b+/' and --grep-invert 'c' or 'd'");
}

TEST(NameFilter, TagsMatchAsTheNameDoes) {
  const std::vector<std::string> names{"call", "mail", "row"};
  const std::vector<std::vector<std::string>> tags{{"smoke", "calls"}, {}, {"slow-smoke"}};
  const Case cases[] = {
      {{"smoke"}, {}, {0, 2}},  // a tag containing the text will do
      {{}, {"smoke"}, {1}},     // as it does to leave a scenario out
      {{"call"}, {"slow"}, {0}},
      {{"mail"}, {"calls"}, {1}},
      {{"/^smoke$/"}, {}, {0}},  // an expression matches a tag too
      {{}, {"/^slow-/"}, {0, 1}},
  };
  for (const Case& c : cases) {
    NameFilter filter(c.grep, c.grepInvert);
    EXPECT_EQ(filter.positionsIn(names, tags), c.picked) << filter.describe();
  }
}

// Text between slashes is an ECMAScript expression searched for in the name; anything else is plain
// text, brackets and dots included, as a matrix's names hold them.
TEST(NameFilter, SlashesMakeARegularExpressionAndOtherwiseTextIsPlain) {
  const std::vector<std::string> names{"row [ipad landscape]", "row [iphone4 portrait]", "options/call", "a.b",
                                       "axb", "/x/"};
  const Case cases[] = {
      {{"[ipad landscape]"}, {}, {0}},  // brackets as written, not a character class
      {{"[ipad"}, {}, {0}},             // nor an unfinished one
      {{"a.b"}, {}, {3}},               // a dot is a dot
      {{"/a.b/"}, {}, {3, 4}},          // but any character in an expression
      {{"/^row \\[ip(ad|hone4) /"}, {}, {0, 1}},
      {{"/landscape\\]$/"}, {}, {0}},
      {{"/^options\\//"}, {}, {2}},
      {{"/CALL/"}, {}, {}},             // case counts here too
      {{"/x/"}, {}, {4, 5}},            // an expression, which "/x/" the name also matches
      {{"/"}, {}, {2, 5}},              // one slash alone is text
      {{"//"}, {}, {0, 1, 2, 3, 4, 5}},  // the empty expression matches every name
      {{"/row/", "b"}, {"/portrait/"}, {0, 3, 4}},
  };
  for (const Case& c : cases) {
    NameFilter filter(c.grep, c.grepInvert);
    EXPECT_EQ(filter.positionsIn(names), c.picked) << filter.describe();
  }
}

TEST(NameFilter, AnExpressionThatDoesNotCompileIsRefusedByName) {
  EXPECT_EQ(NameFilter::check("call"), std::nullopt);
  EXPECT_EQ(NameFilter::check("[ipad"), std::nullopt) << "plain text is never refused";
  EXPECT_EQ(NameFilter::check("/ca(ll|ller)/"), std::nullopt);
  for (const std::string pattern : {"/(/", "/[a/", "/a{2,1}/", "/*/"}) {
    std::optional<std::string> refusal = NameFilter::check(pattern);
    ASSERT_TRUE(refusal) << pattern;
    EXPECT_EQ(refusal->rfind("'" + pattern + "' is not a regular expression: ", 0), 0u) << *refusal;
  }
}
