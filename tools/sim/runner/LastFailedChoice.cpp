/*
 * Decides which of the plays a run asks for repeat a recorded failure. choose() holds each failure
 * against the whole list, testing scenario, combination, name filter and shard in that order, and
 * marks the plays that pass all four. A failure that marks none gets a line whose reason is the
 * furthest test it reached. The marks become positions only at the end.
 */
#include "tools/sim/runner/LastFailedChoice.h"

namespace sim {

namespace {

// This is no equality: a value not given agrees with "ipad" and with "iphone", which disagree with
// each other, so it cannot serve as a key.
bool sameOrNotGiven(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  return !a || !b || *a == *b;
}

// Whose a failure is under the shard of this run: this run's, or another part's (said as the reason).
struct Owner {
  bool here = true;
  std::string elsewhere;
};

// A failure recorded under the same shard count goes by its index, even if the list has since been
// divided differently: "2/4" belongs to shard 2/4 whatever inPart says. With another count, such
// as "2/3", or no usable shard, inPart decides.
Owner ownerOf(const LastRun::Failure& failure, const LastFailedChoice::Asked& play,
              const std::optional<Shard>& shard) {
  if (!shard) return {};
  std::string error;
  std::optional<Shard> before = failure.shard ? Shard::parse(*failure.shard, error) : std::nullopt;
  if (before && before->count() == shard->count()) {
    if (before->index() == shard->index()) return {};
    return {false, "played by shard " + *failure.shard};
  }
  if (play.inPart) return {};
  return {false, "in another shard's part of the list"};
}

std::string listed(const std::vector<LastRun::Failure>& failed) {
  std::string text;
  for (std::size_t i = 0; i < failed.size() && i < LastFailedChoice::kNamesListed; ++i) {
    text += (i ? ", " : "") + failed[i].name();
  }
  if (failed.size() > LastFailedChoice::kNamesListed) {
    text += " and " + std::to_string(failed.size() - LastFailedChoice::kNamesListed) + " more";
  }
  return text;
}

}  // namespace

bool LastFailedChoice::agrees(const DeviceMatrix::Combination& play,
                              const DeviceMatrix::Combination& failure) {
  return sameOrNotGiven(play.device, failure.device) && sameOrNotGiven(play.orientation, failure.orientation);
}

LastFailedChoice::Choice LastFailedChoice::choose(const std::vector<LastRun::Failure>& failed,
                                                  const std::vector<Asked>& asked,
                                                  const std::optional<Shard>& shard,
                                                  const std::string& grep) {
  Choice choice;
  choice.lines.push_back("--last-failed: " + std::to_string(failed.size()) +
                         " failed when these paths were last tested: " + listed(failed));
  // Flags rather than positions, because two failures can mark the same play (iPad portrait and
  // iPad landscape both agree with a plain iPad play) and it must play once, in list order.
  std::vector<bool> plays(asked.size(), false);
  for (const LastRun::Failure& failure : failed) {
    // How far the plays asked for come to this failure: found, agreeing, picked, this shard's.
    bool found = false;
    bool agreeing = false;
    bool picked = false;
    std::string elsewhere;
    bool played = false;
    // No stop at the first match: a failure without a device brings back the scenario's plays on
    // several devices.
    for (std::size_t i = 0; i < asked.size(); ++i) {
      const Asked& play = asked[i];
      if (play.scenario != failure.scenario) continue;
      found = true;
      if (!agrees(play.combination, failure.combination)) continue;
      agreeing = true;
      if (!play.picked) continue;
      picked = true;
      Owner owner = ownerOf(failure, play, shard);
      if (!owner.here) {
        elsewhere = owner.elsewhere;
        continue;
      }
      plays[i] = true;
      played = true;
    }
    if (played) continue;
    // Each flag is set only after the one before it, so the first false one names the test that
    // failed. With all three true and nothing played, ownerOf() has filled `elsewhere`.
    std::string reason = !found      ? "not found now (renamed or deleted)"
                         : !agreeing ? "not among the devices and orientations asked"
                         : !picked   ? "left out by " + grep
                                     : elsewhere;
    choice.lines.push_back("  " + failure.name() + ": " + reason);
  }
  for (std::size_t i = 0; i < asked.size(); ++i) {
    if (plays[i]) choice.positions.push_back(i);
  }
  if (choice.positions.empty()) choice.lines.push_back("--last-failed: nothing to play");
  return choice;
}

}  // namespace sim
