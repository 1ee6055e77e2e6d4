// What the studio's server lets in, and the page's messages it reads.
#include <gtest/gtest.h>

#include <string>

#include "tools/sim/studio/RequestGuard.h"
#include "tools/sim/studio/StudioRequest.h"

namespace {

const std::string kToken = "0123456789abcdef";

// Each case changes one part of a request that would be let in, so the expected text shows which
// check refused it.
TEST(RequestGuard, LetsInOnlyItsOwnPageOnThisMachine) {
  const sim::RequestGuard guard(kToken, 4040);
  struct Case {
    const char* what;
    // No value means that the header is absent. A missing Origin is accepted, a missing Host is
    // not.
    std::optional<std::string_view> host;
    std::optional<std::string_view> origin;
    std::string query;
    // No value means that the request is let in.
    std::optional<std::string> refusal;
  };
  const std::string own = "token=" + kToken;
  const Case cases[] = {
      {"the page's own request", "127.0.0.1:4040", std::nullopt, own, std::nullopt},
      {"by the name localhost", "localhost:4040", "http://localhost:4040", own, std::nullopt},
      {"its WebSocket", "127.0.0.1:4040", "http://127.0.0.1:4040", "a=1&" + own, std::nullopt},
      {"no token", "127.0.0.1:4040", std::nullopt, "", "no token"},
      {"a token without value", "127.0.0.1:4040", std::nullopt, "token=", "a wrong token"},
      {"a wrong token", "127.0.0.1:4040", std::nullopt, "token=0123456789abcdeF", "a wrong token"},
      {"a longer token", "127.0.0.1:4040", std::nullopt, own + "0", "a wrong token"},
      {"a token of another name", "127.0.0.1:4040", std::nullopt, "xtoken=" + kToken, "no token"},
      {"a token broken in its escapes", "127.0.0.1:4040", std::nullopt, "token=%4", "no token"},
      {"another page's origin", "127.0.0.1:4040", "http://example.com", own, "the Origin is not the studio's own"},
      {"another port's origin", "127.0.0.1:4040", "http://127.0.0.1:4041", own, "the Origin is not the studio's own"},
      {"an https origin", "127.0.0.1:4040", "https://127.0.0.1:4040", own, "the Origin is not the studio's own"},
      {"the origin null", "127.0.0.1:4040", "null", own, "the Origin is not the studio's own"},
      {"a name rebound to 127.0.0.1", "rebound.example:4040", std::nullopt, own, "the Host is not 127.0.0.1 or localhost"},
      {"another port in Host", "127.0.0.1:80", std::nullopt, own, "the Host is not 127.0.0.1 or localhost"},
      {"no Host at all", std::nullopt, std::nullopt, own, "the Host is not 127.0.0.1 or localhost"},
  };
  for (const Case& c : cases) EXPECT_EQ(guard.refusal({c.host, c.origin, c.query}), c.refusal) << c.what;
}

TEST(RequestGuard, QueryValuesArePercentDecoded) {
  // Both "%20" and "+" stand for a space, as in form data.
  EXPECT_EQ(sim::RequestGuard::queryValue("a=1&b=x%20y+z", "b"), "x y z");
  EXPECT_EQ(sim::RequestGuard::queryValue("a=1", "b"), std::nullopt);
  // A broken escape gives the same result as an absent name, so callers cannot tell the two apart.
  EXPECT_EQ(sim::RequestGuard::queryValue("b=%zz", "b"), std::nullopt);
}

TEST(RequestGuard, EachStartHasANewToken) {
  std::string first = sim::RequestGuard::newToken();
  EXPECT_EQ(first.size(), 64u);
  // Two calls in one process must differ too, so the token cannot depend on the process alone.
  EXPECT_NE(first, sim::RequestGuard::newToken());
}

TEST(StudioRequestReader, ReadsThePagesMessages) {
  std::string error;
  auto down = sim::StudioRequestReader::read(R"({"type":"down","x":162,"y":42.5})", error);
  ASSERT_TRUE(down) << error;
  // std::get throws if the variant holds another type, so this line also checks that "down" was
  // read as PointerDown.
  EXPECT_EQ(std::get<sim::studio::PointerDown>(*down).x, 162);
  EXPECT_EQ(std::get<sim::studio::PointerDown>(*down).y, 42.5);
  auto key = sim::StudioRequestReader::read(R"({"type":"key","key":" "})", error);
  ASSERT_TRUE(key) << error;
  // The key arrives as a string of one character and is kept as that character.
  EXPECT_EQ(std::get<sim::studio::Key>(*key).key, ' ');
  auto open = sim::StudioRequestReader::read(R"({"type":"open","file":"a/b.scenario"})", error);
  ASSERT_TRUE(open) << error;
  EXPECT_EQ(std::get<sim::studio::Open>(*open).file, "a/b.scenario");
  auto line = sim::StudioRequestReader::read(R"({"type":"line","line":7})", error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(std::get<sim::studio::StepToLine>(*line).line, 7);
  auto time = sim::StudioRequestReader::read(R"({"type":"time","seconds":0.55})", error);
  ASSERT_TRUE(time) << error;
  // Exact comparison works because the JSON text and the literal are the same decimal and give the
  // same double.
  EXPECT_EQ(std::get<sim::studio::StepToTime>(*time).seconds, 0.55);
}

// Every refusal returns nothing and sets a message for the page's author, naming the field where
// one is at fault.
TEST(StudioRequestReader, RefusesWhatIsNoMessage) {
  struct Case {
    // A string and not a pointer, because the oversized message is put together at run time.
    std::string text;
    const char* error;
  };
  // Some cases are valid JSON with an unusable value. 1e300 is a number but no position, and
  // 18446744073709551615 is the largest unsigned 64-bit value, which would become -1 if it were
  // simply cast to a signed one. The last case is a proper "down" message apart from its padding,
  // so only its length can refuse it.
  const Case cases[] = {
      {"", "the message is not a JSON object"},
      {"[1]", "the message is not a JSON object"},
      {R"({"x":1})", "the message has no \"type\""},
      {R"({"type":"fly"})", "no message of the type \"fly\""},
      {R"({"type":"down","x":"1","y":2})", "\"x\" must be a number"},
      {R"({"type":"move","x":1})", "\"y\" must be a number"},
      {R"({"type":"up","x":1e300,"y":2})", "\"x\" is out of range"},
      {R"({"type":"key","key":"q"})", "\"key\" must be one of space, r, 1, 2, 3, s, e, t"},
      {R"({"type":"key","key":"rr"})", "\"key\" must be one of space, r, 1, 2, 3, s, e, t"},
      {R"({"type":"open","file":""})", "\"file\" must be a file name"},
      {R"({"type":"line","line":-1})", "\"line\" must be a line number"},
      {R"({"type":"line","line":1.5})", "\"line\" must be a line number"},
      {R"({"type":"line","line":18446744073709551615})", "\"line\" must be a line number"},
      {R"({"type":"time","seconds":-0.5})", "\"seconds\" must not be negative"},
      {"{\"type\":\"down\",\"x\":1,\"y\":2,\"pad\":\"" + std::string(5000, 'a') + "\"}",
       "the message is longer than 4096 bytes"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Cut to 60 characters so that a failure of the padded case does not print thousands of
    // letters.
    EXPECT_FALSE(sim::StudioRequestReader::read(c.text, error)) << c.text.substr(0, 60);
    EXPECT_EQ(error, c.error) << c.text.substr(0, 60);
  }
}

}  // namespace
