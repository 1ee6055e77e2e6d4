/*
 * Works out which files the scenarios will write, so that two played at once can be kept from
 * writing the same one. of() lists one scenario's files with their lines; firstClash() takes those
 * lists, one per scenario and in the same order as the scenarios, and looks for a path in two of
 * them. Paths are made absolute in of() because firstClash() compares them as they stand.
 */
#include "tools/sim/runner/ScenarioOutputs.h"

#include <map>

#include "tools/sim/support/AbsolutePath.h"

namespace sim {

namespace fs = std::filesystem;

std::vector<ScenarioOutput> ScenarioOutputs::of(const Scenario& scenario, const std::vector<Command>& commands,
                                                const SessionOptions& session) {
  std::vector<ScenarioOutput> outputs;
  for (const Command& command : commands) {
    if (const auto* snapshot = command.as<cmd::Snapshot>()) {
      outputs.push_back({absolutePath(session.outDir / snapshot->file), command.line});
    } else if (const auto* state = command.as<cmd::State>(); state && !state->file.empty()) {
      // A `state` line that names no file adds nothing to the list.
      outputs.push_back({absolutePath(session.outDir / state->file), command.line});
    } else if (const auto* expect = command.as<cmd::ExpectSnapshot>(); expect && session.updateSnapshots) {
      // References lie beside the scenario, not in the output folder, and count as written only
      // when updating.
      outputs.push_back({absolutePath(scenario.folder / expect->file), command.line, true});
    }
  }
  return outputs;
}

std::optional<std::string> ScenarioOutputs::firstClash(const std::vector<Scenario>& scenarios,
                                                       const std::vector<std::vector<ScenarioOutput>>& outputs) {
  struct Writer {
    std::size_t scenario;
    int line;
    bool reference;
  };
  std::map<fs::path, Writer> writers;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (const ScenarioOutput& output : outputs[i]) {
      // emplace keeps the first writer of a path, so a later clash is reported against that one.
      auto [it, added] = writers.emplace(output.path, Writer{i, output.line, output.reference});
      // A scenario may write its own file repeatedly, and two references may share a path. A
      // reference against an ordinary output is still a clash, since only one of the two flags is
      // set.
      if (added || it->second.scenario == i || (it->second.reference && output.reference)) continue;
      const Scenario& first = scenarios[it->second.scenario];
      return first.file + ":" + std::to_string(it->second.line) + " and " + scenarios[i].file + ":" +
             std::to_string(output.line) + " both write " + output.path.string() +
             " (scenarios played at once would spoil each other's file)";
    }
  }
  return std::nullopt;
}

}  // namespace sim
