#pragma once

#include <string>
#include <vector>

namespace sim {

// A file and a line in it, as messages name them: "steps/open-row.scenario:3".
struct FileLine {
  std::string file;
  int line = 0;

  std::string text() const { return file + ":" + std::to_string(line); }
  friend bool operator==(const FileLine&, const FileLine&) = default;
};

// Where a line that an `include` brought into a scenario was written: its own file and line, and the
// include lines that brought it in, the nearest first.
struct IncludedPlace {
  FileLine at;
  std::vector<FileLine> includedFrom;

  // "steps/open-row.scenario:3 (included from call.scenario:5)"; a deeper one names each include line:
  // "steps/b.scenario:1 (included from steps/a.scenario:2, included from call.scenario:5)".
  std::string text() const {
    std::string result = at.text();
    for (std::size_t i = 0; i < includedFrom.size(); ++i) {
      result += (i == 0 ? " (included from " : ", included from ") + includedFrom[i].text();
    }
    return includedFrom.empty() ? result : result + ")";
  }
};

}  // namespace sim
