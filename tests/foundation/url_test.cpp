#include "foundation/URL.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(URLTest, AcceptsOnlyTextThatIsAURL) {
  struct Case {
    std::string_view text;
    bool valid;
    std::string_view scheme;
  };
  const Case cases[] = {
      // The URLs the option buttons open.
      {"tel://+15550100199", true, "tel"},
      {"facetime://5550199", true, "facetime"},
      {"facetime-audio://5550199", true, "facetime-audio"},
      {"mailto://ann-b@example.com", true, "mailto"},
      {"sms://(555)0100199", true, "sms"},  // parentheses are sub-delimiters, allowed in a host name
      {"TEL://5550199", true, "tel"},        // the scheme reads lower-cased
      {"x://a%20b", true, "x"},
      {"x://a%2f#frag", true, "x"},
      {"relative/path", true, ""},
      // Character rules.
      {"", false, ""},
      {"tel://555 0199", false, ""},
      {"a b", false, ""},
      {"tel://\xC3\x9F\xC3\xA4", false, ""},  // ßä in UTF-8
      {"tel://555\t0199", false, ""},
      {"tel://5550199\n", false, ""},
      {"tel://5550199\x7F", false, ""},
      {"x://a\"b", false, ""},
      {"x://a<b", false, ""},
      {"x://a>b", false, ""},
      {"x://a\\b", false, ""},
      {"x://a^b", false, ""},
      {"x://a`b", false, ""},
      {"x://a{b", false, ""},
      {"x://a|b", false, ""},
      {"x://a}b", false, ""},
      {"x://%zz", false, ""},
      {"x://%2", false, ""},  // escape cut short at the end
      {"x://a%", false, ""},
      {"x://a#b#c", false, ""},
      // Printable, but not RFC 3986.
      {"1tel://5550199", false, ""},  // a scheme starts with a letter
      {"x://[zz]", false, ""},        // not an IP literal
      {"x://a:b:c@[::1", false, ""},
  };
  for (const Case& c : cases) {
    URLPtr url = URL::URLWithString(c.text);
    EXPECT_EQ(url != nullptr, c.valid) << '"' << c.text << '"';
    if (!url) continue;
    EXPECT_EQ(url->absoluteString(), c.text);
    EXPECT_EQ(url->scheme(), c.scheme) << c.text;
  }
}

TEST(URLTest, TextWithANulByteIsRefused) {
  EXPECT_EQ(URL::URLWithString(std::string_view("tel://555\0" "0199", 13)), nullptr);
}

}  // namespace
}  // namespace foundation
