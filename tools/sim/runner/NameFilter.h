#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sim {

// Which scenarios `test --grep TEXT --grep-invert TEXT` plays, by name and tags: those whose name or a
// tag contains the --grep text (when given), and neither name nor tag the --grep-invert text (when
// given). Case counts.
class NameFilter {
 public:
  NameFilter(std::optional<std::string> grep, std::optional<std::string> grepInvert)
      : grep_(std::move(grep)), grepInvert_(std::move(grepInvert)) {}

  bool admits(const std::string& name, const std::vector<std::string>& tags = {}) const;
  // The positions in `names` of the scenarios it admits, in increasing order; `tags`, when not empty,
  // holds each one's tags.
  std::vector<std::size_t> positionsIn(const std::vector<std::string>& names,
                                       const std::vector<std::vector<std::string>>& tags = {}) const;
  // "--grep 'call' and --grep-invert 'label'", for a message.
  std::string describe() const;

 private:
  std::optional<std::string> grep_;
  std::optional<std::string> grepInvert_;
};

}  // namespace sim
