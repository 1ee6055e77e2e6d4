#pragma once

#include <cstddef>
#include <string>

#include "tools/sim/report/ReportPages.h"
#include "tools/sim/report/ScenarioReport.h"

namespace sim {

// The HTML pages of one scenario's report: a summary (file, device, root, result, virtual and real
// time, the failures, the recording), then each line with the events it caused, its checks, the screen
// after it, the state after it, folded, and the elements a screen reader finds visible (when they
// changed). A long scenario's lines go on over further pages, each linking to the one before and the
// one after.
class ScenarioPage {
 public:
  // The whole report on pages cut as `pages` says, for a report written a line at a time: the start
  // of a page, its lines' items, its end. The first page's start holds the summary, which needs the
  // whole result (`played` lines of the report were played); the other pages' starts need only the
  // result's name. The last page's end shows the report's other events.
  static std::string pageStart(const ScenarioReport& report, const ReportPages& pages, std::size_t page,
                               std::size_t played);
  static std::string lineItem(const ReportLine& line);
  static std::string pageEnd(const ScenarioReport& report, const ReportPages& pages, std::size_t page);
  // A report whose lines are all at hand, on one page.
  static std::string write(const ScenarioReport& report);
  // "Passed", "Failed" or "Error".
  static const char* statusName(ScenarioResult::Status status);
  // "1.25 s".
  static std::string seconds(double value);
};

}  // namespace sim
