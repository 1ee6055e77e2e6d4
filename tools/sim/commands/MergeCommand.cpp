#include "tools/sim/commands/MergeCommand.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "tools/sim/commands/PictureOptionsCli.h"
#include "tools/sim/report/IndexPage.h"
#include "tools/sim/report/ReportMerge.h"
#include "tools/sim/runner/JUnitMerge.h"
#include "tools/sim/support/AbsolutePath.h"
#include "tools/sim/support/OutputFile.h"
#include "tools/sim/support/OutputPaths.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readFile(const fs::path& path) {
  std::error_code ec;
  std::ifstream file(path, std::ios::binary);
  if (!fs::is_regular_file(path, ec) || !file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The inputs sorted into JUnit files and report folders, each checked against the outputs asked for.
std::optional<std::string> sortInputs(const MergeCommand::Options& options, std::vector<fs::path>& junitFiles,
                                      std::vector<fs::path>& reportFolders) {
  if (options.junitFile.empty() && options.reportDir.empty()) return "merge writes --junit FILE, --report DIR or both";
  for (const fs::path& path : options.inputs) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      if (options.reportDir.empty()) return path.string() + " is a folder: report folders are merged with --report DIR";
      if (absolutePath(path) == absolutePath(options.reportDir))
        return "the merged report's folder " + path.string() + " is also an input";
      reportFolders.push_back(path);
    } else if (fs::is_regular_file(path, ec)) {
      if (options.junitFile.empty()) return path.string() + " is a file: JUnit files are merged with --junit FILE";
      junitFiles.push_back(path);
    } else {
      return "cannot read " + path.string();
    }
  }
  if (!options.junitFile.empty() && junitFiles.empty()) return "--junit: no JUnit file among the inputs";
  if (!options.reportDir.empty() && reportFolders.empty()) return "--report: no report folder among the inputs";
  return std::nullopt;
}

std::optional<ReportMerge::Plan> planReport(const std::vector<fs::path>& folders, std::string& error) {
  std::vector<ReportMerge::Input> inputs;
  for (const fs::path& folder : folders) {
    const fs::path file = folder / ReportSummary::kFileName;
    auto text = readFile(file);
    if (!text) {
      error = "cannot read " + file.string() + " (a report folder of tapdeck-sim test has it)";
      return std::nullopt;
    }
    std::string reason;
    auto summary = ReportSummary::parse(*text, reason);
    if (!summary) {
      error = file.string() + ": " + reason;
      return std::nullopt;
    }
    inputs.push_back({folder.string(), std::move(*summary)});
  }
  return ReportMerge::plan(inputs, error);
}

// Copies each scenario's page folder to its place and writes the index and the summary over them.
std::optional<std::string> writeReport(const fs::path& reportDir, const std::vector<fs::path>& folders,
                                       const ReportMerge::Plan& plan) {
  for (const ReportMerge::Copy& copy : plan.copies) {
    std::error_code ec;
    const fs::path from = folders[copy.input] / copy.from;
    const fs::path to = reportDir / copy.to;
    fs::remove_all(to, ec);
    if (!ec) fs::create_directories(to.parent_path(), ec);
    if (!ec) fs::copy(from, to, fs::copy_options::recursive, ec);
    if (ec) return "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
  }
  std::vector<IndexPage::Row> rows;
  for (const ReportSummary::Entry& entry : plan.summary.entries) rows.push_back({entry.result, entry.page});
  if (auto error = OutputFile::replace(reportDir / "index.html", IndexPage::write(rows))) return error;
  return OutputFile::replace(reportDir / ReportSummary::kFileName, ReportSummary::write(plan.summary));
}

}  // namespace

int MergeCommand::run(const Options& options, std::ostream& out, std::ostream& err) {
  auto fail = [&](const std::string& message) {
    err << "tapdeck-sim: " << message << "\n";
    return kExitBadInput;
  };
  std::vector<fs::path> junitFiles;
  std::vector<fs::path> reportFolders;
  if (auto error = sortInputs(options, junitFiles, reportFolders)) return fail(*error);
  if (!options.junitFile.empty()) {
    if (auto error = OutputPaths::checkFile(options.junitFile)) return fail(*error);
  }
  if (!options.reportDir.empty()) {
    if (auto error = OutputPaths::checkFolder(options.reportDir, "the report folder ")) return fail(*error);
    if (auto error = OutputPaths::checkFile(options.reportDir / "index.html")) return fail(*error);
  }

  // Everything is read and checked before anything is written.
  std::optional<JUnitMerge::Merged> merged;
  if (!junitFiles.empty()) {
    std::vector<JUnitMerge::Input> inputs;
    for (const fs::path& path : junitFiles) {
      auto text = readFile(path);
      if (!text) return fail("cannot read " + path.string());
      inputs.push_back({path.string(), std::move(*text)});
    }
    std::string error;
    merged = JUnitMerge::merge(inputs, error);
    if (!merged) return fail(error);
  }
  std::optional<ReportMerge::Plan> plan;
  if (!reportFolders.empty()) {
    std::string error;
    plan = planReport(reportFolders, error);
    if (!plan) return fail(error);
  }

  if (merged) {
    if (auto writeError = OutputFile::replace(options.junitFile, merged->xml)) return fail(*writeError);
    std::size_t notPassed = merged->failures + merged->errors;
    out << "merged " << counted(junitFiles.size(), "file", "files") << ": " << merged->tests - notPassed << " passed, "
        << notPassed << " failed\n";
  }
  if (plan) {
    if (auto writeError = writeReport(options.reportDir, reportFolders, *plan)) return fail(*writeError);
    std::size_t passed = 0;
    for (const ReportSummary::Entry& entry : plan->summary.entries)
      passed += entry.result.status() == ScenarioResult::Status::Passed;
    out << "merged " << counted(reportFolders.size(), "report", "reports") << ": " << passed << " passed, "
        << plan->summary.entries.size() - passed << " failed\n";
    std::error_code ec;
    out << "report: " << fs::absolute(options.reportDir / "index.html", ec).lexically_normal().string() << "\n";
  }
  return kExitMerged;
}

MergeCommand::Line::Line(CLI::App& app) {
  command_ = app.add_subcommand(
      "merge", "Merge the JUnit files and the report folders of the shards of a suite (test --shard I/N) into one");
  command_->add_option("--junit", options_.junitFile, "The merged JUnit file to write, of the JUnit files among the inputs")
      ->check(nonEmpty());
  command_->add_option("--report", options_.reportDir,
                       "The merged report's folder to write, of the report folders among the inputs")
      ->check(nonEmpty());
  command_->add_option("inputs", options_.inputs, "The shards' JUnit files (--junit) and report folders (--report)")
      ->required();
  command_->footer(R"(
The merged JUnit file has every test case of the inputs, in name order, with the counts and the time of them
all: what one unsharded run would have written. The merged report's index lists every scenario of the
inputs' reports, each linking to its page copied beside it: what one unsharded run's report would show.
Prints 'merged N files: P passed, F failed' (--junit), 'merged N reports: P passed, F failed' and
'report: FILE' (--report).
Exit status: 0 when merged (whatever the test cases' outcomes), 2 when an input cannot be read or is not
a JUnit file or report folder of tapdeck-sim test, or when two inputs hold the same scenario or disagree on
one (each case named).)");
}

}  // namespace sim
