#pragma once

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace sim {

// Which scenarios `test --grep PATTERN --grep-invert PATTERN` plays, by name and tags: those whose name
// or a tag one of the --grep patterns matches (when any is given), and neither name nor tag any of the
// --grep-invert patterns. A pattern is text that the name or tag contains, case counting (a matrix
// name's brackets are letters like any other), unless it is written /PATTERN/: then it is an ECMAScript
// regular expression that has to match somewhere in the name or tag.
class NameFilter {
 public:
  NameFilter(std::vector<std::string> grep, std::vector<std::string> grepInvert);
  // One of each at most, as the command line gave them before they could be repeated.
  NameFilter(std::optional<std::string> grep, std::optional<std::string> grepInvert);

  // Nothing when `pattern` can be used; otherwise why not ("'/(/' is not a regular expression: ..."),
  // for the command line's check.
  static std::optional<std::string> check(const std::string& pattern);

  bool admits(const std::string& name, const std::vector<std::string>& tags = {}) const;
  // The positions in `names` of the scenarios it admits, in increasing order; `tags`, when not empty,
  // holds each one's tags.
  std::vector<std::size_t> positionsIn(const std::vector<std::string>& names,
                                       const std::vector<std::vector<std::string>>& tags = {}) const;
  // "--grep 'call' or 'mail' and --grep-invert 'label'", for a message.
  std::string describe() const;

 private:
  struct Pattern {
    std::string written;
    std::optional<std::regex> expression;  // for /PATTERN/
    bool matches(const std::string& text) const;
  };
  static Pattern compile(const std::string& written);
  static bool anyMatches(const std::vector<Pattern>& patterns, const std::string& name,
                         const std::vector<std::string>& tags);

  std::vector<Pattern> grep_;
  std::vector<Pattern> grepInvert_;
};

}  // namespace sim
