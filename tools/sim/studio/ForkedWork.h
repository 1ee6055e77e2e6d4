#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sim {

// Work done in a child process, its answer handed back as text. The host and its clock are one per
// process, so a scenario played again for a look runs in a copy of the process, leaving the live
// session's host, clock and animations as they were.
class ForkedWork {
 public:
  // The answer of `work` run in a child; nothing, with the reason in `error`, when the child could not
  // be made or did not answer.
  static std::optional<std::string> answer(const std::function<std::string()>& work, std::string& error);
};

}  // namespace sim
