/*
 * Picks scenarios by matching patterns against their names and tags. The constructors compile each
 * pattern once, and admits() then tests a scenario against the two lists, with positionsIn() doing
 * so for a whole list of names. The text as written stays beside the compiled expression, so that
 * describe() can quote what the user typed.
 */
#include "tools/sim/runner/NameFilter.h"

#include <algorithm>

namespace sim {

namespace {

// The length test keeps a lone "/" as plain text, since its one character is both front and back,
// and keeps size() - 2 from wrapping below zero where the slashes are cut off.
bool isExpression(const std::string& written) {
  return written.size() >= 2 && written.front() == '/' && written.back() == '/';
}

std::vector<std::string> listOf(std::optional<std::string> pattern) {
  if (!pattern) return {};
  return {std::move(*pattern)};
}

std::string quotedList(const std::string& option, const std::vector<std::string>& written) {
  std::string text = option;
  for (std::size_t i = 0; i < written.size(); ++i) text += (i == 0 ? " '" : " or '") + written[i] + "'";
  return text;
}

}  // namespace

NameFilter::NameFilter(std::vector<std::string> grep, std::vector<std::string> grepInvert) {
  for (const std::string& written : grep) grep_.push_back(compile(written));
  for (const std::string& written : grepInvert) grepInvert_.push_back(compile(written));
}

NameFilter::NameFilter(std::optional<std::string> grep, std::optional<std::string> grepInvert)
    : NameFilter(listOf(std::move(grep)), listOf(std::move(grepInvert))) {}

std::optional<std::string> NameFilter::check(const std::string& pattern) {
  if (!isExpression(pattern)) return std::nullopt;
  try {
    // Built only to see whether it throws: "/(/" becomes "(", which does. The cutting and the
    // flags must stay the same as in compile(), or a pattern accepted here could fail there.
    std::regex(pattern.substr(1, pattern.size() - 2), std::regex::ECMAScript);
  } catch (const std::regex_error& error) {
    return "'" + pattern + "' is not a regular expression: " + error.what();
  }
  return std::nullopt;
}

// A pattern that does not compile has been refused by check() on the command line; here it matches
// nothing rather than throwing.
NameFilter::Pattern NameFilter::compile(const std::string& written) {
  Pattern pattern{written, std::nullopt};
  if (!isExpression(written)) return pattern;
  try {
    pattern.expression.emplace(written.substr(1, written.size() - 2), std::regex::ECMAScript);
  } catch (const std::regex_error&) {
    // An empty negative lookahead fails at every position. Such a pattern under --grep admits
    // nothing by itself, and under --grep-invert it leaves nothing out.
    pattern.expression.emplace("(?!)", std::regex::ECMAScript);
  }
  return pattern;
}

bool NameFilter::Pattern::matches(const std::string& text) const {
  if (expression) return std::regex_search(text, *expression);
  return text.find(written) != std::string::npos;
}

// The name and each tag are searched separately, so a match cannot run from one into another. An
// empty list of patterns matches nothing.
bool NameFilter::anyMatches(const std::vector<Pattern>& patterns, const std::string& name,
                            const std::vector<std::string>& tags) {
  return std::any_of(patterns.begin(), patterns.end(), [&](const Pattern& pattern) {
    return pattern.matches(name) ||
           std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) { return pattern.matches(tag); });
  });
}

// An empty --grep list has to be tested for, as it would otherwise admit nothing. --grep-invert
// has the last word: with --grep 'call' and --grep-invert 'slow', "call-list" tagged "slow" stays
// out.
bool NameFilter::admits(const std::string& name, const std::vector<std::string>& tags) const {
  if (!grep_.empty() && !anyMatches(grep_, name, tags)) return false;
  return !anyMatches(grepInvert_, name, tags);
}

std::vector<std::size_t> NameFilter::positionsIn(const std::vector<std::string>& names,
                                                 const std::vector<std::vector<std::string>>& tags) const {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A name past the end of `tags` counts as having none, so a short or empty list is fine.
    if (admits(names[i], i < tags.size() ? tags[i] : std::vector<std::string>{})) positions.push_back(i);
  }
  return positions;
}

// Empty when no pattern was given; " and " appears only between two parts that are both there.
std::string NameFilter::describe() const {
  auto written = [](const std::vector<Pattern>& patterns) {
    std::vector<std::string> text;
    for (const Pattern& pattern : patterns) text.push_back(pattern.written);
    return text;
  };
  std::string text;
  if (!grep_.empty()) text = quotedList("--grep", written(grep_));
  if (!grepInvert_.empty()) text += (text.empty() ? "" : " and ") + quotedList("--grep-invert", written(grepInvert_));
  return text;
}

}  // namespace sim
