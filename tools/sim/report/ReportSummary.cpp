/*
 * Turns a test report's summary into JSON text and back. write() and parse() share their key
 * names, so a key changed in one has to change in the other. parse() checks types before reading
 * values and gives up at the first part it cannot use, with a message in `error`; the run and the
 * results are read by their own fromJson().
 */
#include "tools/sim/report/ReportSummary.h"

namespace sim {

using json = nlohmann::json;

std::string ReportSummary::write(const Summary& summary) {
  json entries = json::array();
  for (const Entry& entry : summary.entries) {
    // A missing page is written as null and not left out, because parse() refuses an entry without
    // the key.
    entries.push_back({{"position", entry.position},
                       {"page", entry.page ? json(*entry.page) : json(nullptr)},
                       {"result", entry.result.toJson()}});
  }
  json value{{"suite_size", summary.suiteSize},
             {"run", summary.run.toJson()},
             {"cut_short", summary.cutShort ? json(*summary.cutShort) : json(nullptr)},
             {"scenarios", entries}};
  // Text that is not valid UTF-8 gets replacement characters; by default dump() would throw.
  return value.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<ReportSummary::Summary> ReportSummary::parse(const std::string& text, std::string& error) {
  // Without exceptions, broken text gives a discarded value, which fails the is_object() test
  // below.
  json value = json::parse(text, nullptr, false);
  if (!value.is_object() || !value.contains("suite_size") || !value["suite_size"].is_number_unsigned() ||
      !value.contains("scenarios") || !value["scenarios"].is_array()) {
    error = "not the summary of a tapdeck-sim test report";
    return std::nullopt;
  }
  Summary summary;
  summary.suiteSize = value["suite_size"].get<std::size_t>();
  std::string why;
  auto run = value.contains("run") ? RunIdentity::fromJson(value["run"], why) : std::nullopt;
  if (!run) {
    error = "it does not say which run of tapdeck-sim test it is of";
    return std::nullopt;
  }
  summary.run = std::move(*run);
  if (value.contains("cut_short") && value["cut_short"].is_string()) summary.cutShort = value["cut_short"].get<std::string>();
  for (const json& item : value["scenarios"]) {
    std::optional<ScenarioResult> result;
    if (item.is_object() && item.contains("result")) result = ScenarioResult::fromJson(item["result"]);
    if (!result || !item.contains("position") || !item["position"].is_number_unsigned() || !item.contains("page") ||
        !(item["page"].is_null() || item["page"].is_string())) {
      error = "a scenario of the summary cannot be read";
      return std::nullopt;
    }
    Entry entry{item["position"].get<std::size_t>(), std::move(*result), std::nullopt};
    // Positions count from 0: a suite of 3 allows 0 to 2.
    if (entry.position >= summary.suiteSize) {
      error = "scenario '" + entry.result.name + "' stands past the end of its suite";
      return std::nullopt;
    }
    if (item["page"].is_string()) entry.page = item["page"].get<std::string>();
    summary.entries.push_back(std::move(entry));
  }
  return summary;
}

}  // namespace sim
