/*
 * Reads the shards' files whole, has them merged in memory and replaces the output file only when
 * every input has been read and the merge has succeeded. The first problem ends the command with
 * status 2. Line binds the command line to the same options that run takes.
 */
#include "tools/sim/commands/MergeCommand.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/sim/commands/PictureOptionsCli.h"
#include "tools/sim/runner/JUnitMerge.h"
#include "tools/sim/support/OutputFile.h"
#include "tools/sim/support/OutputPaths.h"

namespace sim {

namespace fs = std::filesystem;

int MergeCommand::run(const Options& options, std::ostream& out, std::ostream& err) {
  if (auto error = OutputPaths::checkFile(options.junitFile)) {
    err << "tapdeck-sim: " << *error << "\n";
    return kExitBadInput;
  }
  std::vector<JUnitMerge::Input> inputs;
  for (const fs::path& path : options.inputs) {
    std::error_code ec;
    std::ifstream file(path, std::ios::binary);
    // The test for a regular file refuses a folder, which some platforms let a stream open; with
    // ec, a missing path gives false and does not throw.
    if (!fs::is_regular_file(path, ec) || !file) {
      err << "tapdeck-sim: cannot read " << path.string() << "\n";
      return kExitBadInput;
    }
    std::ostringstream text;
    // An empty file sets failbit on text and leaves it empty, so merge gets an empty string.
    text << file.rdbuf();
    inputs.push_back({path.string(), text.str()});
  }
  std::string error;
  auto merged = JUnitMerge::merge(inputs, error);
  if (!merged) {
    err << "tapdeck-sim: " << error << "\n";
    return kExitBadInput;
  }
  if (auto writeError = OutputFile::replace(options.junitFile, merged->xml)) {
    err << "tapdeck-sim: " << *writeError << "\n";
    return kExitBadInput;
  }
  // Failures and errors count alike: of 10 tests with 2 failures and 1 error, the line says 7
  // passed, 3 failed, and the status is still 0.
  std::size_t notPassed = merged->failures + merged->errors;
  out << "merged " << inputs.size() << (inputs.size() == 1 ? " file: " : " files: ") << merged->tests - notPassed
      << " passed, " << notPassed << " failed\n";
  return kExitMerged;
}

MergeCommand::Line::Line(CLI::App& app) {
  command_ = app.add_subcommand("merge", "Merge the JUnit files of the shards of a suite (test --shard I/N) into one");
  // CLI11 keeps references to options_, so this object must stay in place until parsing is done.
  command_->add_option("--junit", options_.junitFile, "The merged JUnit file to write")->required()->check(nonEmpty());
  command_->add_option("inputs", options_.inputs, "The shards' JUnit files")->required();
  command_->footer(R"(
The merged file has every test case of the inputs, in name order, with the counts and the time of them all:
what one unsharded run would have written. Prints 'merged N files: P passed, F failed'.
Exit status: 0 when merged (whatever the test cases' outcomes), 2 when an input cannot be read or is not
a JUnit file of tapdeck-sim test, or when two inputs hold the same test case (each one named).)");
}

}  // namespace sim
