#include "tools/sim/runner/LastRun.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "tools/sim/support/AbsolutePath.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

std::optional<std::vector<std::string>> strings(const nlohmann::json& json) {
  if (!json.is_array()) return std::nullopt;
  std::vector<std::string> values;
  for (const nlohmann::json& value : json) {
    if (!value.is_string()) return std::nullopt;
    values.push_back(value.get<std::string>());
  }
  return values;
}

}  // namespace

std::vector<LastRun::Record> LastRun::parse(const std::string& text) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("runs") || !json["runs"].is_array()) return {};
  std::vector<Record> records;
  for (const nlohmann::json& run : json["runs"]) {
    if (!run.is_object() || !run.contains("paths") || !run.contains("failed")) return {};
    auto paths = strings(run["paths"]);
    auto failed = strings(run["failed"]);
    if (!paths || !failed) return {};
    records.push_back({std::move(*paths), std::move(*failed)});
  }
  return records;
}

std::string LastRun::write(const std::vector<Record>& records) {
  nlohmann::json runs = nlohmann::json::array();
  for (const Record& record : records) runs.push_back({{"paths", record.paths}, {"failed", record.failed}});
  return nlohmann::json{{"runs", runs}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::vector<std::string> LastRun::keyOf(const std::vector<std::string>& paths) {
  std::vector<std::string> key;
  for (const std::string& path : paths) {
    std::string absolute = absolutePath(path).string();
    // "tests/scenarios/" and "tests/scenarios" are the same folder.
    while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
    if (std::find(key.begin(), key.end(), absolute) == key.end()) key.push_back(absolute);
  }
  return key;
}

const LastRun::Record* LastRun::find(const std::vector<Record>& records, const std::vector<std::string>& key) {
  for (const Record& record : records) {
    if (record.paths == key) return &record;
  }
  return nullptr;
}

std::vector<std::string> LastRun::failedAfter(const std::vector<std::string>& before, const std::vector<Played>& played,
                                              const std::vector<std::string>& names) {
  std::set<std::string> failed(before.begin(), before.end());
  for (const Played& scenario : played) {
    if (scenario.passed) {
      failed.erase(scenario.name);
    } else {
      failed.insert(scenario.name);
    }
  }
  const std::set<std::string> existing(names.begin(), names.end());
  std::vector<std::string> kept;
  for (const std::string& name : failed) {
    if (existing.count(name)) kept.push_back(name);
  }
  return kept;
}

std::vector<LastRun::Record> LastRun::withRecord(std::vector<Record> records, const std::vector<std::string>& key,
                                                 std::vector<std::string> failed) {
  for (Record& record : records) {
    if (record.paths == key) {
      record.failed = std::move(failed);
      return records;
    }
  }
  records.push_back({key, std::move(failed)});
  return records;
}

std::vector<std::size_t> LastRun::positionsIn(const std::vector<std::string>& names,
                                              const std::vector<std::string>& failed) {
  const std::set<std::string> wanted(failed.begin(), failed.end());
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (wanted.count(names[i])) positions.push_back(i);
  }
  return positions;
}

}  // namespace sim
