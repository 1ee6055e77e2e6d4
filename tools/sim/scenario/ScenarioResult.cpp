/*
 * Derives a scenario's status, exit status and messages from its recorded failures, error and
 * reason for not being played, and carries the whole result through JSON and back. Nothing derived
 * is stored: the reader rebuilds the fields, and the status follows from them again. Reading is
 * strict, so one malformed entry rejects the whole result.
 */
#include "tools/sim/scenario/ScenarioResult.h"

#include "tools/sim/scenario/ScenarioParser.h"

namespace sim {

using nlohmann::json;

namespace {

json errorJson(const ScenarioError& error) {
  json out{{"line", error.line}, {"message", error.message}};
  // The place is written only when there is one, and the reader takes its absence as empty.
  if (!error.place.empty()) out["place"] = error.place;
  return out;
}

std::optional<ScenarioError> errorFrom(const json& value) {
  // Presence is tested before access, because reading a missing key of a const json object is
  // undefined.
  if (!value.is_object() || !value.contains("line") || !value.contains("message")) return std::nullopt;
  if (!value["line"].is_number_integer() || !value["message"].is_string()) return std::nullopt;
  ScenarioError error{value["line"].get<int>(), value["message"].get<std::string>()};
  if (value.contains("place")) {
    if (!value["place"].is_string()) return std::nullopt;
    error.place = value["place"].get<std::string>();
  }
  return error;
}

}  // namespace

ScenarioResult::Status ScenarioResult::status() const {
  // The order is the precedence: an error outranks everything, so a scenario with failed
  // expectations and an error counts as Error and exits with 2, not 1.
  if (error) return Status::Error;
  if (notPlayed) return Status::NotPlayed;
  return failures.empty() ? Status::Passed : Status::Failed;
}

int ScenarioResult::exitStatus() const {
  switch (status()) {
    case Status::Passed:
      return 0;
    case Status::Failed:
    case Status::NotPlayed:
      return 1;
    case Status::Error:
      return 2;
  }
  // Reached only by a value outside the enumerators, which is treated as an error.
  return 2;
}

std::vector<std::string> ScenarioResult::messages() const {
  std::vector<std::string> result;
  for (const ScenarioError& failure : failures) result.push_back(ScenarioParser::format(file, failure));
  if (error) result.push_back(error->line > 0 ? ScenarioParser::format(file, *error) : file + ": " + error->message);
  // The reason for not playing is given only when no failure or error already speaks for the
  // scenario.
  if (notPlayed && result.empty()) result.push_back(*notPlayed);
  return result;
}

json ScenarioResult::toJson() const {
  json out{{"name", name}, {"file", file}, {"virtual_seconds", virtualSeconds}, {"real_seconds", realSeconds}};
  out["failures"] = json::array();
  for (const ScenarioError& failure : failures) out["failures"].push_back(errorJson(failure));
  // The key is always written, as null without an error; the reader requires it, so leaving it out
  // would make the result unreadable.
  out["error"] = error ? errorJson(*error) : json(nullptr);
  out["warnings"] = warnings;
  if (notPlayed) out["not_played"] = *notPlayed;
  return out;
}

std::optional<ScenarioResult> ScenarioResult::fromJson(const json& value) {
  if (!value.is_object()) return std::nullopt;
  for (const char* key : {"name", "file"}) {
    if (!value.contains(key) || !value[key].is_string()) return std::nullopt;
  }
  for (const char* key : {"virtual_seconds", "real_seconds"}) {
    // Any number will do, so a whole number of seconds written as an integer is accepted as well.
    if (!value.contains(key) || !value[key].is_number()) return std::nullopt;
  }
  if (!value.contains("failures") || !value["failures"].is_array() || !value.contains("error")) return std::nullopt;
  ScenarioResult result;
  result.name = value["name"].get<std::string>();
  result.file = value["file"].get<std::string>();
  result.virtualSeconds = value["virtual_seconds"].get<double>();
  result.realSeconds = value["real_seconds"].get<double>();
  for (const json& item : value["failures"]) {
    auto failure = errorFrom(item);
    if (!failure) return std::nullopt;
    result.failures.push_back(std::move(*failure));
  }
  // Warnings and the reason for not playing may be absent, but when present they must have the
  // right type.
  if (value.contains("warnings")) {
    if (!value["warnings"].is_array()) return std::nullopt;
    for (const json& item : value["warnings"]) {
      if (!item.is_string()) return std::nullopt;
      result.warnings.push_back(item.get<std::string>());
    }
  }
  if (value.contains("not_played")) {
    if (!value["not_played"].is_string()) return std::nullopt;
    result.notPlayed = value["not_played"].get<std::string>();
  }
  if (!value["error"].is_null()) {
    result.error = errorFrom(value["error"]);
    // A non-null error that does not parse must reject the result; otherwise the scenario could
    // pass for one without an error.
    if (!result.error) return std::nullopt;
  }
  return result;
}

std::string outcomeCounts(std::size_t passed, std::size_t failed, std::size_t notPlayed) {
  std::string count = std::to_string(passed) + " passed, " + std::to_string(failed) + " failed";
  return notPlayed > 0 ? count + ", " + std::to_string(notPlayed) + " not played" : count;
}

}  // namespace sim
