/*
 * Splits a scenario's text into the lines that say something, numbered and trimmed, first as views
 * of the text and then as owned, unplayed report lines.
 */
#include "tools/sim/report/ScenarioReport.h"

namespace sim {

// The views point into the caller's text, which must outlive them. Skipped lines are still
// counted, so "\n# a\n tap \n" gives one line, "tap" with number 3.
std::vector<ShownLine> ScenarioReport::shownLines(std::string_view text) {
  std::vector<ShownLine> lines;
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
    lines.push_back({number, line.substr(first, last + 1 - first)});
  }
  return lines;
}

std::vector<ReportLine> ScenarioReport::linesOf(std::string_view text) {
  std::vector<ReportLine> lines;
  for (const ShownLine& shown : shownLines(text)) {
    ReportLine line;
    line.number = shown.number;
    line.text = std::string(shown.text);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace sim
