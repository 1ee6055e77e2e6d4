/*
 * Does the arithmetic between a shown line's index, its page and its number in the file. The pages
 * are half-open index ranges cut to the number of lines, and linkTo() goes the other way, from a
 * line number to a page and its anchor.
 */
#include "tools/sim/report/ReportPages.h"

#include <algorithm>
#include <cstdio>

namespace sim {

ReportPages::ReportPages(std::vector<int> lineNumbers, std::size_t linesPerPage)
    : lineNumbers_(std::move(lineNumbers)), linesPerPage_(std::max<std::size_t>(linesPerPage, 1)) {
  // Rounds up: 2500 lines at 1000 a page make (2500 + 999) / 1000 = 3 pages. No lines would make
  // 0, which is raised to 1.
  count_ = std::max<std::size_t>(1, (lineNumbers_.size() + linesPerPage_ - 1) / linesPerPage_);
}

std::size_t ReportPages::firstIndex(std::size_t page) const {
  return std::min(page * linesPerPage_, lineNumbers_.size());
}

std::size_t ReportPages::endIndex(std::size_t page) const {
  return std::min((page + 1) * linesPerPage_, lineNumbers_.size());
}

int ReportPages::firstLine(std::size_t page) const {
  return firstIndex(page) < endIndex(page) ? lineNumbers_[firstIndex(page)] : 0;
}

int ReportPages::lastLine(std::size_t page) const {
  return firstIndex(page) < endIndex(page) ? lineNumbers_[endIndex(page) - 1] : 0;
}

std::string ReportPages::fileName(std::size_t page) {
  if (page == 0) return "index.html";
  char name[32];
  std::snprintf(name, sizeof name, "page-%04zu.html", page + 1);
  return name;
}

std::string ReportPages::linkTo(int lineNumber, std::size_t from) const {
  // The binary search relies on the numbers being ascending.
  auto found = std::lower_bound(lineNumbers_.begin(), lineNumbers_.end(), lineNumber);
  std::size_t page = 0;
  if (found != lineNumbers_.end() && *found == lineNumber) page = pageOf(static_cast<std::size_t>(found - lineNumbers_.begin()));
  std::string anchor = "#line-" + std::to_string(lineNumber);
  return page == from ? anchor : fileName(page) + anchor;
}

}  // namespace sim
