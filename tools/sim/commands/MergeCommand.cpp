/*
 * Joins shard results in two halves, JUnit files and report folders, tied together by one check
 * that the inputs make up one run. The inputs are sorted by what they are on disk, the outputs are
 * checked against them, everything is read, and both merges are computed in memory before the
 * first write. The helpers hand back a message, or fill an error string, and run turns the first
 * one into a line on err and kExitBadInput.
 */
#include "tools/sim/commands/MergeCommand.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "tools/sim/commands/PictureOptionsCli.h"
#include "tools/sim/report/IndexPage.h"
#include "tools/sim/report/ReportMerge.h"
#include "tools/sim/report/ReportStage.h"
#include "tools/sim/report/RunShards.h"
#include "tools/sim/runner/JUnitMerge.h"
#include "tools/sim/support/FilePlace.h"
#include "tools/sim/support/OutputFile.h"
#include "tools/sim/support/OutputPaths.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// Answers nullopt when the path is not a regular file or cannot be opened. Binary mode keeps the
// bytes as they are, without line-end translation.
std::optional<std::string> readFile(const fs::path& path) {
  std::error_code ec;
  std::ifstream file(path, std::ios::binary);
  // The type is asked for as well as the stream's state because on some platforms a folder opens
  // as a stream without an error.
  if (!fs::is_regular_file(path, ec) || !file) return std::nullopt;
  std::ostringstream text;
  // Inserting an empty file's buffer sets failbit on text, but str() still gives an empty string,
  // so an empty file counts as read.
  text << file.rdbuf();
  return text.str();
}

// counted(1, "file", "files") gives "1 file"; 0 and 2 take the plural.
std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The inputs sorted into JUnit files and report folders, none given twice.
std::optional<std::string> sortInputs(const MergeCommand::Options& options, std::vector<fs::path>& junitFiles,
                                      std::vector<fs::path>& reportFolders) {
  if (options.junitFile.empty() && options.reportDir.empty()) return "merge writes --junit FILE, --report DIR or both";
  for (std::size_t i = 0; i < options.inputs.size(); ++i) {
    const fs::path& path = options.inputs[i];
    std::error_code ec;
    // An input whose kind has no output is refused rather than ignored, so a forgotten --junit or
    // --report is noticed.
    if (fs::is_directory(path, ec)) {
      if (options.reportDir.empty()) return path.string() + " is a folder: report folders are merged with --report DIR";
      reportFolders.push_back(path);
    } else if (fs::is_regular_file(path, ec)) {
      if (options.junitFile.empty()) return path.string() + " is a file: JUnit files are merged with --junit FILE";
      junitFiles.push_back(path);
    } else {
      return "cannot read " + path.string();
    }
    // Compares with the earlier inputs only, so a pair is looked at once and the later one is
    // named. The earlier spelling is added when the two differ as text: a.xml and ./a.xml name one
    // file but are unequal as paths.
    for (std::size_t before = 0; before < i; ++before) {
      const fs::path& earlier = options.inputs[before];
      if (FilePlace::same(earlier, path))
        return path.string() + " is given twice" + (earlier == path ? "" : " (as " + earlier.string() + ")");
    }
  }
  // Together with the refusals in the loop, these two tests mean that on success a list has
  // entries exactly when its output was asked for. The rest of the merge relies on that.
  if (!options.junitFile.empty() && junitFiles.empty()) return "--junit: no JUnit file among the inputs";
  if (!options.reportDir.empty() && reportFolders.empty()) return "--report: no report folder among the inputs";
  return std::nullopt;
}

// An output that is an input, lies in one or holds one, however each is spelled.
std::optional<std::string> overlapOfPlaces(const MergeCommand::Options& options) {
  // Both outputs are compared with inputs of both kinds, so a JUnit file to be written inside a
  // shard's report folder is refused too.
  for (const fs::path& input : options.inputs) {
    const std::string named = " the input " + input.string();
    if (!options.reportDir.empty()) {
      const std::string output = "the merged report's folder " + options.reportDir.string();
      if (FilePlace::same(options.reportDir, input)) return output + " is" + named;
      if (FilePlace::within(options.reportDir, input)) return output + " is inside" + named;
      // The opposite direction: with --report out, an input out/shard1 lies inside the folder to
      // be written.
      if (FilePlace::within(input, options.reportDir)) return "the input " + input.string() + " is inside " + output;
    }
    // A file cannot hold an input, so two of the three tests are enough here.
    if (!options.junitFile.empty()) {
      const std::string output = "the merged JUnit file " + options.junitFile.string();
      if (FilePlace::same(options.junitFile, input)) return output + " is" + named;
      if (FilePlace::within(options.junitFile, input)) return output + " is inside" + named;
    }
  }
  return std::nullopt;
}

// Fills error whenever it answers nullopt, so the caller can print it as it is.
std::optional<ReportMerge::Input> readReport(const fs::path& folder, std::string& error) {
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
  // Such a summary parses well, but merging it would pass off a partial shard as a whole one.
  if (summary->cutShort) {
    error = folder.string() + " is of a run cut short by " + *summary->cutShort + ": it holds only what played";
    return std::nullopt;
  }
  return ReportMerge::Input{folder.string(), std::move(*summary)};
}

// Copies each scenario's page folder into the stage, then puts the report in place whole.
std::optional<std::string> writeReport(const fs::path& reportDir, const std::vector<ReportMerge::Input>& inputs,
                                       const ReportMerge::Plan& plan) {
  std::string error;
  // Pages are gathered in the stage's folder; until install, reportDir itself serves only to open
  // the stage and to word messages.
  std::unique_ptr<ReportStage> stage = ReportStage::open(reportDir, error);
  if (!stage) return error;
  for (const ReportMerge::Copy& copy : plan.copies) {
    std::error_code ec;
    // copy.input is an index into inputs, so this must be the same list, in the same order, that
    // the plan was made from.
    const fs::path from = fs::path(inputs[copy.input].folder) / copy.from;
    const fs::path to = stage->folder() / copy.to;
    // A recursive copy makes the target folder but not its missing parents, so those come first.
    // Both calls share ec: a failure here skips the copy and is reported below.
    fs::create_directories(to.parent_path(), ec);
    if (!ec) fs::copy(from, to, fs::copy_options::recursive, ec);
    // Names the final place under reportDir, not the stage's folder, which the user did not
    // choose.
    if (ec) return "cannot copy " + from.string() + " to " + (reportDir / copy.to).string() + ": " + ec.message();
  }
  std::vector<IndexPage::Row> rows;
  std::vector<std::string> pages;
  // An entry without a page still gets its row in the index; it just adds nothing to the list of
  // pages.
  for (const ReportSummary::Entry& entry : plan.summary.entries) {
    rows.push_back({entry.result, entry.page});
    if (entry.page) pages.push_back(*entry.page);
  }
  const IndexPage::Facts facts{{"Shard", "merged from " + std::to_string(inputs.size()) + " shards"}};
  return stage->install(IndexPage::write(rows, facts), ReportSummary::write(plan.summary), pages);
}

}  // namespace

int MergeCommand::run(const Options& options, std::ostream& out, std::ostream& err) {
  // Gives back the exit status as well, so a step can leave with return fail(...).
  auto fail = [&](const std::string& message) {
    err << "tapdeck-sim: " << message << "\n";
    return kExitBadInput;
  };
  std::vector<fs::path> junitFiles;
  std::vector<fs::path> reportFolders;
  if (auto error = sortInputs(options, junitFiles, reportFolders)) return fail(*error);
  if (auto error = overlapOfPlaces(options)) return fail(*error);
  // Nothing is made before everything is read and checked, not even the outputs' folders.
  if (!options.junitFile.empty()) {
    if (auto error = OutputPaths::checkFileToMake(options.junitFile)) return fail(*error);
  }
  if (!options.reportDir.empty()) {
    if (auto error = OutputPaths::checkFolderToMake(options.reportDir, "the report folder ")) return fail(*error);
    if (auto error = OutputPaths::checkFileToMake(options.reportDir / "index.html")) return fail(*error);
  }

  std::vector<JUnitMerge::Input> junitInputs;
  std::vector<RunShards::Input> junitRuns;
  for (const fs::path& path : junitFiles) {
    auto text = readFile(path);
    if (!text) return fail("cannot read " + path.string());
    // The text is moved away here, so runOf reads it from the stored input and text must not be
    // used again.
    junitInputs.push_back({path.string(), std::move(*text)});
    std::string error;
    auto run = JUnitMerge::runOf(junitInputs.back(), error);
    if (!run) return fail(error);
    junitRuns.push_back({path.string(), std::move(*run)});
  }
  std::vector<ReportMerge::Input> reportInputs;
  std::vector<RunShards::Input> reportRuns;
  for (const fs::path& folder : reportFolders) {
    std::string error;
    auto input = readReport(folder, error);
    if (!input) return fail(error);
    // Copies the folder and the run out of input before the next line moves it; the other order
    // would read a moved-from value.
    reportRuns.push_back({input->folder, input->summary.run});
    reportInputs.push_back(std::move(*input));
  }
  // Two lists, because a shard may rightly appear twice: once by its JUnit file and once by its
  // report folder. Either list may be empty.
  if (auto error = RunShards::check({junitRuns, reportRuns})) return fail(*error);
  // front() needs an entry: sortInputs has made sure that at least one list has some. The first
  // input can speak for the others since the check above has accepted them as shards of one run.
  const RunIdentity whole = (junitRuns.empty() ? reportRuns : junitRuns).front().run.whole();

  std::optional<JUnitMerge::Merged> merged;
  if (!junitInputs.empty()) {
    std::string error;
    merged = JUnitMerge::merge(junitInputs, whole, error);
    if (!merged) return fail(error);
  }
  // Planned before the JUnit file is written, so that a conflict between reports stops that output
  // too.
  std::optional<ReportMerge::Plan> plan;
  if (!reportInputs.empty()) {
    std::string error;
    plan = ReportMerge::plan(reportInputs, whole, error);
    if (!plan) return fail(error);
  }

  if (merged) {
    if (auto writeError = OutputFile::replace(options.junitFile, merged->xml)) return fail(*writeError);
    // Failures and errors are counted as one. With 10 tests, 2 failures, 1 error and 3 skipped,
    // failed is 3 and 10 - 3 - 3 = 4 passed.
    const std::size_t failed = merged->failures + merged->errors;
    out << "merged " << counted(junitFiles.size(), "file", "files") << ": "
        << outcomeCounts(merged->tests - failed - merged->skipped, failed, merged->skipped) << "\n";
  }
  if (plan) {
    if (auto writeError = writeReport(options.reportDir, reportInputs, *plan)) return fail(*writeError);
    // What is neither passed nor not played counts as failed: of 10 entries with 6 passed and 1
    // not played, 3 failed. The comparisons add 0 or 1.
    std::size_t passed = 0;
    std::size_t notPlayed = 0;
    for (const ReportSummary::Entry& entry : plan->summary.entries) {
      passed += entry.result.status() == ScenarioResult::Status::Passed;
      notPlayed += entry.result.status() == ScenarioResult::Status::NotPlayed;
    }
    out << "merged " << counted(reportFolders.size(), "report", "reports") << ": "
        << outcomeCounts(passed, plan->summary.entries.size() - passed - notPlayed, notPlayed) << "\n";
    // The error_code overload keeps a failure to find the current folder from throwing once the
    // report is in place. Normalizing turns /a/b/../out/index.html into /a/out/index.html.
    std::error_code ec;
    out << "report: " << fs::absolute(options.reportDir / "index.html", ec).lexically_normal().string() << "\n";
  }
  return kExitMerged;
}

MergeCommand::Line::Line(CLI::App& app) {
  command_ = app.add_subcommand(
      "merge", "Merge the JUnit files and the report folders of the shards of a suite (test --shard I/N) into one");
  // Neither output is marked required, as that would demand both; sortInputs asks for at least
  // one.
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
'report: FILE' (--report), each count followed by ', S not played' when some were not (--max-failures).
Exit status: 0 when merged (whatever the test cases' outcomes), 2 when an input cannot be read or is not
a JUnit file or report folder of tapdeck-sim test, when the inputs are not each shard of one run once
(the input at fault named), when two inputs hold the same scenario or disagree on one (each case named),
or when an output is an input, lies in one or holds one (told by what they are, not how they are
spelled); nothing is written then.)");
}

}  // namespace sim
