#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// A report of many scenarios (`test --report`, `merge --report`) put in place whole. Their pages are
// written into a hidden folder inside the report folder, which meanwhile holds the earlier report
// untouched; install() then moves each page's folder over its earlier self, writes the summary and the
// index, and removes the page folders of an earlier report that the new index does not link. A stage
// not installed goes with everything in it.
class ReportStage {
 public:
  // Makes the report folder when missing and the stage in it; nothing, with a message in `error`,
  // when that cannot be done.
  static std::unique_ptr<ReportStage> open(const std::filesystem::path& reportDir, std::string& error);
  ~ReportStage();
  ReportStage(const ReportStage&) = delete;
  ReportStage& operator=(const ReportStage&) = delete;

  // Where the pages go, each in the folder IndexPage::pageFolder gives it.
  const std::filesystem::path& folder() const { return folder_; }
  // Whether the stage holds the page (relative to the report folder: "scenarios/001-call/index.html").
  bool holds(const std::string& page) const;

  // Puts the report in place: `linkedPages` are the pages the index links (relative to the report
  // folder); those the stage holds are moved in. An error message when something cannot be moved or
  // written.
  std::optional<std::string> install(const std::string& indexHtml, const std::string& summaryJson,
                                     const std::vector<std::string>& linkedPages);

 private:
  ReportStage(std::filesystem::path reportDir, std::filesystem::path folder)
      : reportDir_(std::move(reportDir)), folder_(std::move(folder)) {}

  std::filesystem::path reportDir_;
  std::filesystem::path folder_;
};

}  // namespace sim
