/*
 * Picks out the commands that read a file and joins each name to the scenario's folder. Nothing is
 * opened or checked for existence here, and a file read on two lines is listed twice, each with
 * its line.
 */
#include "tools/sim/runner/ScenarioInputs.h"

namespace sim {

std::vector<ScenarioInput> ScenarioInputs::of(const Scenario& scenario, const std::vector<Command>& commands,
                                              const SessionOptions& session) {
  std::vector<ScenarioInput> inputs;
  auto add = [&](const std::string& file, int line) {
    inputs.push_back({(scenario.folder / file).lexically_normal(), line});
  };
  for (const Command& command : commands) {
    if (const auto* expect = command.as<cmd::ExpectSnapshot>(); expect && !session.updateSnapshots) {
      add(expect->file, command.line);
    } else if (const auto* contacts = command.as<cmd::Contacts>()) {
      add(contacts->file, command.line);
    }
  }
  return inputs;
}

}  // namespace sim
