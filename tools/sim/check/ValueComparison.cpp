/*
 * Judges a pair of JSON values by one of seven operators and words operators and values for
 * messages. The parser looks a text up through each operator's own spelling, so the two directions
 * cannot disagree, and a comparison that the types do not allow counts as false, not as an error.
 */
#include "tools/sim/check/ValueComparison.h"

#include <cmath>

namespace sim::check {

using nlohmann::json;

std::optional<CompareOp> parseCompareOp(std::string_view text) {
  // An operator must stand in this list to be parsed: one added to the switch below alone would
  // still give nothing.
  for (CompareOp op : {CompareOp::Equal, CompareOp::NotEqual, CompareOp::Less, CompareOp::LessOrEqual,
                       CompareOp::Greater, CompareOp::GreaterOrEqual, CompareOp::About}) {
    if (compareOpText(op) == text) return op;
  }
  return std::nullopt;
}

std::string_view compareOpText(CompareOp op) {
  switch (op) {
    case CompareOp::Equal:
      return "==";
    case CompareOp::NotEqual:
      return "!=";
    case CompareOp::Less:
      return "<";
    case CompareOp::LessOrEqual:
      return "<=";
    case CompareOp::Greater:
      return ">";
    case CompareOp::GreaterOrEqual:
      return ">=";
    case CompareOp::About:
      return "~=";
  }
  return "?";
}

bool compareValues(const json& actual, CompareOp op, const json& expected) {
  bool numbers = actual.is_number() && expected.is_number();
  // The zeros only fill in: the orderings and ~= test `numbers` first, so "5" < 7 is false, and so
  // is "5" >= 7.
  double a = numbers ? actual.get<double>() : 0;
  double e = numbers ? expected.get<double>() : 0;
  switch (op) {
    case CompareOp::Equal:
      return numbers ? a == e : actual == expected;
    case CompareOp::NotEqual:
      return numbers ? a != e : actual != expected;
    case CompareOp::Less:
      return numbers && a < e;
    case CompareOp::LessOrEqual:
      return numbers && a <= e;
    case CompareOp::Greater:
      return numbers && a > e;
    case CompareOp::GreaterOrEqual:
      return numbers && a >= e;
    case CompareOp::About:
      // A hair over the tolerance still passes: 32.51 - 32.5 is not exactly 0.01 in binary.
      return numbers && std::fabs(a - e) <= kAboutTolerance + 1e-9;
  }
  return false;
}

std::string shortJson(const json& value) {
  constexpr std::size_t kMaxShown = 300;
  // Invalid UTF-8 becomes the replacement character here; the library's default would throw.
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() <= kMaxShown) return text;
  // Cut at a character boundary, not inside a UTF-8 sequence.
  std::size_t cut = kMaxShown;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  // If a two-byte character fills bytes 299 and 300, the cut moves back to 299, and 302 bytes come
  // back with the dots.
  return text.substr(0, cut) + "...";
}

}  // namespace sim::check
