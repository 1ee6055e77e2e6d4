#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sim {

// How a scenario's report is cut into pages: at most linesPerPage lines each, in order, so that a
// browser opens any page of a long scenario as fast as a short one. The first page, index.html, holds
// the summary too; the others are page-0002.html, page-0003.html ... beside it.
class ReportPages {
 public:
  static constexpr std::size_t kLinesPerPage = 1000;

  // `lineNumbers`: the scenario's shown lines' numbers in the file, ascending.
  explicit ReportPages(std::vector<int> lineNumbers, std::size_t linesPerPage = kLinesPerPage);

  // At least 1: a scenario with no lines still has its page.
  std::size_t count() const { return count_; }
  std::size_t lineCount() const { return lineNumbers_.size(); }
  // The page of the shown line at `index` (from 0).
  std::size_t pageOf(std::size_t index) const { return index / linesPerPage_; }
  // The shown lines of page `page`: [firstIndex, endIndex).
  std::size_t firstIndex(std::size_t page) const;
  std::size_t endIndex(std::size_t page) const;
  // The numbers in the file of the page's first and last line; 0 for a page without lines.
  int firstLine(std::size_t page) const;
  int lastLine(std::size_t page) const;

  // "index.html" for the first page, "page-0002.html" for the second ...
  static std::string fileName(std::size_t page);
  // The link from page `from` to the line numbered `lineNumber`: "#line-12" on the same page,
  // "page-0003.html#line-2417" on another; the first page's when no page shows that line.
  std::string linkTo(int lineNumber, std::size_t from) const;

 private:
  std::vector<int> lineNumbers_;
  std::size_t linesPerPage_;
  std::size_t count_;
};

}  // namespace sim
