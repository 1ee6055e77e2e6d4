#pragma once

#include <regex>
#include <sstream>
#include <string>

#include "tools/sim/commands/RunCommand.h"
#include "tools/sim/commands/TestCommand.h"

// A command of the simulator run in the test's process, with what it printed and its exit status.
struct SimRun {
  int status = -1;
  std::string out;
  std::string err;
};

// `run` with `input` as standard input (the scenario when the options name "-").
inline SimRun runCommand(const sim::RunCommand::Options& options, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  SimRun run;
  run.status = sim::RunCommand::run(options, in, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

inline SimRun testCommand(const sim::SuiteOptions& options) {
  std::ostringstream out;
  std::ostringstream err;
  SimRun run;
  run.status = sim::TestCommand::run(options, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// The printed lines with each scenario's time, "(0.12 s)", as "(T s)".
inline std::string withoutTimes(const std::string& text) {
  return std::regex_replace(text, std::regex(R"(\(\d+\.\d\d s\))"), "(T s)");
}
