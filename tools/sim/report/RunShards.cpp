/*
 * Checks in two steps that the inputs make up one run, and returns the first problem as a
 * sentence. The first step finds the run most inputs share and names the inputs of any other. Only
 * then can the second rely on one shard count for all of them, as it looks within each kind for a
 * shard given twice, then for missing ones.
 */
#include "tools/sim/report/RunShards.h"

#include <map>

namespace sim {

namespace {

// Joins as in a sentence: "1/4, 2/4 and 3/4".
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

std::string shardName(const RunIdentity& run, std::size_t shard) {
  if (run.shards == 1) return "the run " + run.runCommand();
  return "shard " + std::to_string(shard) + "/" + std::to_string(run.shards) + " of " + run.whole().command();
}

}  // namespace

std::optional<std::string> RunShards::check(const std::vector<std::vector<Input>>& kinds) {
  std::vector<const Input*> all;
  for (const std::vector<Input>& kind : kinds) {
    for (const Input& input : kind) all.push_back(&input);
  }
  if (all.empty()) return std::nullopt;
  // The run most inputs are of (the first such when two are tied) is the one the others are told from.
  const Input* reference = all.front();
  std::size_t mostInputs = 0;
  for (const Input* candidate : all) {
    std::size_t inputs = 0;
    // Each match adds 1, and a candidate matches itself. As only a higher count replaces the
    // reference, the earlier of two equals stays.
    for (const Input* input : all) inputs += input->run.sameRun(candidate->run);
    if (inputs > mostInputs) {
      mostInputs = inputs;
      reference = candidate;
    }
  }
  std::string others;
  for (const Input* input : all) {
    if (!input->run.sameRun(reference->run)) others += "\n  " + input->name + ": " + input->run.command();
  }
  if (!others.empty())
    return "inputs of another run than " + reference->name + " (" + reference->run.runCommand() +
           "):" + others;

  const RunIdentity& run = reference->run;
  for (const std::vector<Input>& kind : kinds) {
    // A kind with no inputs was not given, which is allowed; without this, all its shards would be
    // reported missing.
    if (kind.empty()) continue;
    std::map<std::size_t, const Input*> byShard;
    for (const Input& input : kind) {
      // When the shard is taken, emplace changes nothing and returns the entry already there, so
      // the message can name both inputs.
      auto [held, added] = byShard.emplace(input.run.shard, &input);
      if (!added)
        return shardName(run, input.run.shard) + " is given twice: " + held->second->name + " and " +
               input.name;
    }
    std::vector<std::string> missing;
    for (std::size_t shard = 1; shard <= run.shards; ++shard) {
      if (!byShard.count(shard)) missing.push_back(std::to_string(shard) + "/" + std::to_string(run.shards));
    }
    if (missing.size() == 1)
      return "shard " + missing.front() + " of " + run.whole().command() + " is missing";
    if (!missing.empty())
      return "shards " + listed(missing) + " of " + run.whole().command() + " are missing";
  }
  return std::nullopt;
}

}  // namespace sim
