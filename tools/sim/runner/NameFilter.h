#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sim {

// Which scenarios `test --grep TEXT --grep-invert TEXT` plays, by name: those whose name contains the
// --grep text (when given) and not the --grep-invert text (when given). Case counts.
class NameFilter {
 public:
  NameFilter(std::optional<std::string> grep, std::optional<std::string> grepInvert)
      : grep_(std::move(grep)), grepInvert_(std::move(grepInvert)) {}

  bool admits(const std::string& name) const;
  // The positions in `names` of the names it admits, in increasing order.
  std::vector<std::size_t> positionsIn(const std::vector<std::string>& names) const;
  // "--grep 'call' and --grep-invert 'label'", for a message.
  std::string describe() const;

 private:
  std::optional<std::string> grep_;
  std::optional<std::string> grepInvert_;
};

}  // namespace sim
