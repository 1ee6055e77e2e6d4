// tapdeck-sim: builds the command line from the commands and hands the parsed one its options.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "BuildVersion.h"
#include "tools/sim/commands/HelpCommand.h"
#include "tools/sim/commands/MergeCommand.h"
#include "tools/sim/commands/RunCommand.h"
#include "tools/sim/commands/SingleValueOptions.h"
#include "tools/sim/commands/StudioCommand.h"
#include "tools/sim/commands/TestCommand.h"
#include "tools/sim/runner/RunFacts.h"
#ifdef TAPDECK_SIM_PLAY
#include "tools/sim/commands/PlayCommand.h"
#endif

namespace fs = std::filesystem;

namespace {

fs::path executableFolder() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path(ec) : self.parent_path();
}

// The sample device and the built-in layer lie beside the executable: where an install puts them
// (bin/../share/tapdeck/, bin/../lib/tapdeck/) when they are there, else where the build writes them. Both
// are relative, so that an installed copy or a build tree works wherever it is moved.
fs::path besideExecutable(const char* installed, const char* built) {
  std::error_code ec;
  const fs::path folder = executableFolder();
  fs::path installedPath = (folder / installed).lexically_normal();
  if (fs::is_directory(installedPath, ec)) return installedPath;
  return (folder / built).lexically_normal();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"tapdeck-sim: the app switcher of a simulated phone with the Tapdeck extension loaded"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "tapdeck-sim " TAPDECK_VERSION " (commit " TAPDECK_COMMIT ")",
                       "Print the version and the commit it was built from, and exit");
  const fs::path sampleRoot = besideExecutable("../share/tapdeck/sample-device", TAPDECK_SIM_SAMPLE_FROM_BIN);
  const fs::path builtInLayer = besideExecutable("../lib/tapdeck/device", TAPDECK_SIM_LAYER_FROM_BIN);
  sim::RunCommand::Line run(app, sampleRoot, builtInLayer);
  sim::TestCommand::Line test(app, sampleRoot, builtInLayer);
  sim::MergeCommand::Line merge(app);
  sim::HelpCommand::Line help(app);
  sim::StudioCommand::Line studio(app, sampleRoot, builtInLayer);
#ifdef TAPDECK_SIM_PLAY
  sim::PlayCommand::Line play(app, sampleRoot, builtInLayer);
#endif

  const sim::SingleValueOptions singleValues(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    int status = app.exit(error);
    return status == 0 ? 0 : sim::RunCommand::kExitScenarioError;
  }
  if (auto repeated = singleValues.check()) {
    std::cerr << "tapdeck-sim: " << *repeated << "\n";
    return sim::RunCommand::kExitScenarioError;
  }

  // Each error a command foresees has a message of its own; this is the last word on any other, after
  // the scratch copy of the device has been removed on the way out.
  try {
#ifdef TAPDECK_SIM_PLAY
    if (play.parsed()) return sim::PlayCommand::run(play.options(), std::cout, std::cerr);
#endif
    if (test.parsed()) {
      sim::SuiteOptions options = test.options();
      options.commandLine = sim::RunFacts::commandLineOf(argc, argv);
      return sim::TestCommand::run(options, std::cout, std::cerr);
    }
    if (merge.parsed()) return sim::MergeCommand::run(merge.options(), std::cout, std::cerr);
    if (help.parsed()) return sim::HelpCommand::run(help.options(), std::cout);
    if (studio.parsed()) return sim::StudioCommand::run(studio.options(), std::cout, std::cerr);
    return sim::RunCommand::run(run.options(), std::cin, std::cout, std::cerr);
  } catch (const std::exception& error) {
    std::cerr << "tapdeck-sim: " << error.what() << "\n";
    return sim::RunCommand::kExitScenarioError;
  }
}
