#include "tools/sim/report/ScenarioReport.h"

namespace sim {

std::vector<ReportLine> ScenarioReport::linesOf(std::string_view text) {
  std::vector<ReportLine> lines;
  int number = 0;
  while (!text.empty()) {
    ++number;
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The spaces the scenario language skips.
    constexpr std::string_view kSpaces = " \t\r\v\f";
    std::size_t first = line.find_first_not_of(kSpaces);
    if (first == std::string_view::npos || line[first] == '#') continue;
    std::size_t last = line.find_last_not_of(kSpaces);
    ReportLine shown;
    shown.number = number;
    shown.text = std::string(line.substr(first, last + 1 - first));
    lines.push_back(std::move(shown));
  }
  return lines;
}

}  // namespace sim
