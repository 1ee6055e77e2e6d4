/*
 * Turns the record of failures into JSON text and back, and works out what it holds after a run;
 * reading and storing the text is left to the caller. An update goes from parse() through find(),
 * with a key made by keyOf(), to failedAfter(), withRecord() and write(). Keys are compared as
 * whole lists, so a key that did not come from keyOf() may miss its record.
 */
#include "tools/sim/runner/LastRun.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "tools/sim/support/AbsolutePath.h"

namespace sim {

namespace {

using Key = std::tuple<std::string, std::optional<std::string>, std::optional<std::string>>;

// The shard is left out, so a play has one entry whichever part played it. The tuple's order, with
// a value not given before any given one, is also the order in which failedAfter() lists failures.
Key failureKey(const std::string& scenario, const DeviceMatrix::Combination& combination) {
  return {scenario, combination.device, combination.orientation};
}

// One element that is no string refuses the whole list; an empty array is a valid, empty list.
std::optional<std::vector<std::string>> strings(const nlohmann::json& json) {
  if (!json.is_array()) return std::nullopt;
  std::vector<std::string> values;
  for (const nlohmann::json& value : json) {
    if (!value.is_string()) return std::nullopt;
    values.push_back(value.get<std::string>());
  }
  return values;
}

// The member `name` of an object: nothing when it is missing, false when it is there but no text.
bool optionalText(const nlohmann::json& object, const char* name, std::optional<std::string>& value) {
  // contains() has to come first: operator[] on a const object must not be given a missing key. A
  // member that is null counts as there but no text, so it is refused.
  if (!object.contains(name)) return true;
  if (!object[name].is_string()) return false;
  value = object[name].get<std::string>();
  return true;
}

// A failure as written, or as an earlier version of the runner wrote it (the name alone).
std::optional<LastRun::Failure> failureOf(const nlohmann::json& json) {
  if (json.is_string()) return LastRun::Failure{json.get<std::string>(), {}, std::nullopt};
  if (!json.is_object() || !json.contains("scenario") || !json["scenario"].is_string()) return std::nullopt;
  LastRun::Failure failure{json["scenario"].get<std::string>(), {}, std::nullopt};
  if (!optionalText(json, "device", failure.combination.device) ||
      !optionalText(json, "orientation", failure.combination.orientation) ||
      !optionalText(json, "shard", failure.shard))
    return std::nullopt;
  return failure;
}

// The records are empty even when runs before the damaged one were read well: a text is taken
// whole or not at all.
LastRun::Contents damaged(std::string reason) {
  return {{}, std::move(reason)};
}

}  // namespace

std::string LastRun::Failure::name() const {
  std::string label = combination.label();
  return label.empty() ? scenario : scenario + " [" + label + "]";
}

// Stricter than the key: the same play failed under "2/4" and in an unsplit run is unequal here,
// though failedAfter() keeps just one of the two.
bool LastRun::Failure::operator==(const Failure& other) const {
  return failureKey(scenario, combination) == failureKey(other.scenario, other.combination) &&
         shard == other.shard;
}

LastRun::Contents LastRun::parse(const std::string& text) {
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    // parse_error derives from exception, so its handler must stay first for the byte to be
    // reported.
    return damaged("not JSON, from byte " + std::to_string(error.byte));
  } catch (const nlohmann::json::exception&) {
    // The one other failure of the parser: a number past what a double holds.
    return damaged("a number out of range");
  }
  if (!json.is_object() || !json.contains("runs") || !json["runs"].is_array())
    return damaged("no list of runs");
  Contents contents;
  for (const nlohmann::json& run : json["runs"]) {
    auto paths = run.is_object() && run.contains("paths") ? strings(run["paths"]) : std::nullopt;
    if (!paths) return damaged("a run without its list of paths");
    if (!run.contains("failed") || !run["failed"].is_array())
      return damaged("a run without its list of failures");
    // The paths read are put through keyOf() again, so a file that lists them in another order,
    // twice or with a trailing slash still gives a key that find() can match.
    Record record{keyOf(*paths), {}};
    for (const nlohmann::json& entry : run["failed"]) {
      auto failure = failureOf(entry);
      if (!failure) return damaged("a failure that names no scenario");
      record.failed.push_back(std::move(*failure));
    }
    contents.records.push_back(std::move(record));
  }
  return contents;
}

std::string LastRun::write(const std::vector<Record>& records) {
  // Made an array explicitly: a default json value is null, which parse() would refuse as "no list
  // of runs" when there are no records. The same holds for `failed` below.
  nlohmann::json runs = nlohmann::json::array();
  for (const Record& record : records) {
    nlohmann::json failed = nlohmann::json::array();
    for (const Failure& failure : record.failed) {
      nlohmann::json entry{{"scenario", failure.scenario}};
      // What is not given is left out rather than written as null, since optionalText() accepts a
      // missing member but not a null one.
      if (failure.combination.device) entry["device"] = *failure.combination.device;
      if (failure.combination.orientation) entry["orientation"] = *failure.combination.orientation;
      if (failure.shard) entry["shard"] = *failure.shard;
      failed.push_back(std::move(entry));
    }
    runs.push_back({{"paths", record.paths}, {"failed", std::move(failed)}});
  }
  // The replace handler writes a replacement character for bytes that are not UTF-8, where the
  // default one would throw.
  return nlohmann::json{{"runs", runs}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// The set sorts and drops repeats after the slashes are trimmed, so "b/", "a" and "b" in the
// folder /w give "/w/a", "/w/b". The trimming stops at one character to keep the root "/".
std::vector<std::string> LastRun::keyOf(const std::vector<std::string>& paths) {
  std::set<std::string> key;
  for (const std::string& path : paths) {
    std::string absolute = absolutePath(path).string();
    // "tests/scenarios/" and "tests/scenarios" are the same folder.
    while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
    key.insert(absolute);
  }
  return {key.begin(), key.end()};
}

// The pointer leads into `records` and holds only while that vector is unchanged; null means these
// paths have no record.
const LastRun::Record* LastRun::find(const std::vector<Record>& records,
                                     const std::vector<std::string>& key) {
  for (const Record& record : records) {
    if (record.paths == key) return &record;
  }
  return nullptr;
}

// Old failures go in first and the plays are then applied in order, so the last outcome of a
// repeated play counts. With a and b failed before, a now passing and c failing in shard "2/4",
// the result is b with its old shard and c with "2/4", provided `scenarios` still has both.
std::vector<LastRun::Failure> LastRun::failedAfter(const std::vector<Failure>& before,
                                                   const std::vector<Played>& played,
                                                   const std::optional<std::string>& shard,
                                                   const std::vector<std::string>& scenarios) {
  std::map<Key, Failure> failed;
  for (const Failure& failure : before)
    failed.insert_or_assign(failureKey(failure.scenario, failure.combination), failure);
  for (const Played& play : played) {
    Key key = failureKey(play.scenario, play.combination);
    if (play.passed) {
      failed.erase(key);
    } else {
      // Replaces the old entry whole, so the shard becomes that of the run that saw the latest
      // failure.
      failed.insert_or_assign(key, Failure{play.scenario, play.combination, shard});
    }
  }
  const std::set<std::string> existing(scenarios.begin(), scenarios.end());
  std::vector<Failure> kept;
  for (const auto& [key, failure] : failed) {
    if (existing.count(failure.scenario)) kept.push_back(failure);
  }
  return kept;
}

// A known key keeps its place in the list and a new one goes to the end. An empty `failed` is
// stored too, which lets find() tell paths where nothing failed from paths never recorded.
std::vector<LastRun::Record> LastRun::withRecord(std::vector<Record> records,
                                                 const std::vector<std::string>& key,
                                                 std::vector<Failure> failed) {
  for (Record& record : records) {
    if (record.paths == key) {
      record.failed = std::move(failed);
      return records;
    }
  }
  records.push_back({key, std::move(failed)});
  return records;
}

}  // namespace sim
