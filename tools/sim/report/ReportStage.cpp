#include "tools/sim/report/ReportStage.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "tools/sim/report/ReportSummary.h"
#include "tools/sim/support/OutputFile.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPagesFolder = "scenarios";

// "NNN-NAME", as IndexPage::pageFolder names a scenario's folder.
bool isPageFolderName(const std::string& name) {
  std::size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  return digits >= 3 && digits < name.size() && name[digits] == '-';
}

// The page folder's name ("001-call") of a page linked from the index, if it is one.
std::optional<std::string> pageFolderName(const std::string& page) {
  const fs::path path = fs::path(page).lexically_normal();
  auto part = path.begin();
  if (part == path.end() || *part != kPagesFolder || ++part == path.end()) return std::nullopt;
  std::string name = part->string();
  if (!isPageFolderName(name)) return std::nullopt;
  return name;
}

// Puts the staged folder in place of `to`, the earlier one (if any) coming to where `from` was.
std::optional<std::string> moveIn(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) return std::nullopt;
  if (errno == ENOENT || errno == EINVAL || errno == ENOSYS) {
    // Nothing to exchange with, or a file system without the exchange: out of the way, then in.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) {
      fs::path aside = from;
      aside += ".earlier";
      fs::rename(to, aside, ec);
      if (ec) return "cannot replace " + to.string() + ": " + ec.message();
    }
    fs::rename(from, to, ec);
    if (!ec) return std::nullopt;
    return "cannot move " + from.string() + " to " + to.string() + ": " + ec.message();
  }
  return "cannot move " + from.string() + " to " + to.string() + ": " + std::strerror(errno);
}

constexpr const char* kStagePrefix = ".tapdeck-sim-report-";

// Removes the stages that runs killed outright (SIGKILL, a power cut) left in the folder: those whose
// process, named in the stage's name, is gone.
void removeAbandonedStages(const fs::path& reportDir) {
  std::error_code ec;
  std::vector<fs::path> abandoned;
  for (const fs::directory_entry& entry : fs::directory_iterator(reportDir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kStagePrefix, 0) != 0) continue;
    const long pid = std::strtol(name.c_str() + std::strlen(kStagePrefix), nullptr, 10);
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) abandoned.push_back(entry.path());
  }
  for (const fs::path& stage : abandoned) fs::remove_all(stage, ec);
}

}  // namespace

std::unique_ptr<ReportStage> ReportStage::open(const fs::path& reportDir, std::string& error) {
  std::error_code ec;
  fs::create_directories(reportDir, ec);
  if (!ec) removeAbandonedStages(reportDir);
  std::string pattern = (reportDir / (kStagePrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (ec || !::mkdtemp(pattern.data())) {
    error = "cannot write in the report folder " + reportDir.string() + ": " +
            (ec ? ec.message() : std::string(std::strerror(errno)));
    return nullptr;
  }
  return std::unique_ptr<ReportStage>(new ReportStage(reportDir, pattern));
}

ReportStage::~ReportStage() {
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

bool ReportStage::holds(const std::string& page) const {
  std::error_code ec;
  return pageFolderName(page) && fs::is_regular_file(folder_ / page, ec);
}

std::optional<std::string> ReportStage::install(const std::string& indexHtml, const std::string& summaryJson,
                                                const std::vector<std::string>& linkedPages) {
  std::set<std::string> linked;
  std::error_code ec;
  fs::create_directories(reportDir_ / kPagesFolder, ec);
  if (ec) return "cannot make " + (reportDir_ / kPagesFolder).string() + ": " + ec.message();
  for (const std::string& page : linkedPages) {
    auto name = pageFolderName(page);
    if (!name) continue;
    linked.insert(*name);
    if (!holds(page)) continue;
    if (auto error = moveIn(folder_ / kPagesFolder / *name, reportDir_ / kPagesFolder / *name)) return error;
  }
  if (auto error = OutputFile::replace(reportDir_ / ReportSummary::kFileName, summaryJson)) return error;
  if (auto error = OutputFile::replace(reportDir_ / "index.html", indexHtml)) return error;
  // What an earlier report left that this one does not link: one run's pages, not two.
  std::vector<fs::path> unlinked;
  for (const fs::directory_entry& entry : fs::directory_iterator(reportDir_ / kPagesFolder, ec)) {
    const std::string name = entry.path().filename().string();
    if (isPageFolderName(name) && !linked.count(name) && entry.is_directory(ec))
      unlinked.push_back(entry.path());
  }
  for (const fs::path& folder : unlinked) fs::remove_all(folder, ec);
  return std::nullopt;
}

}  // namespace sim
