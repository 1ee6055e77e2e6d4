/*
 * Turns text expectations into results: the verdict comes from the data passed in, and both the
 * wanted and the found side are written out even when the check passes. Nothing is kept between
 * calls, so the caller decides which URLs and log lines count as new.
 */
#include "tools/sim/check/LineChecks.h"

#include <algorithm>

namespace sim::check {

using nlohmann::json;

namespace {

std::string jsonQuoted(std::string_view text) { return shortJson(json(std::string(text))); }

// "no URL opened", "open A" or "2 URLs opened: A, B".
std::string describeOpened(std::span<const std::string> opened) {
  if (opened.empty()) return "no URL opened";
  if (opened.size() == 1) return "open " + opened.front();
  std::string text = std::to_string(opened.size()) + " URLs opened: ";
  for (std::size_t i = 0; i < opened.size(); ++i) text += (i ? ", " : "") + opened[i];
  return text;
}

}  // namespace

CheckResult checkOpen(std::span<const std::string> openedSince, std::string_view url) {
  // The count must be exactly one, so the wanted URL opened twice fails.
  bool passed = openedSince.size() == 1 && openedSince.front() == url;
  return {passed, "open " + std::string(url), describeOpened(openedSince)};
}

CheckResult checkNoOpen(std::span<const std::string> openedSince) {
  return {openedSince.empty(), "no URL opened", describeOpened(openedSince)};
}

CheckResult checkLog(std::span<const std::string> linesSince, std::string_view text) {
  // The whole line has to be equal, not just contain the text; other lines around it do not
  // matter.
  bool passed = std::find(linesSince.begin(), linesSince.end(), text) != linesSince.end();
  std::string got = "no log line";
  if (!linesSince.empty()) {
    got = linesSince.size() == 1 ? "log " : "logs ";
    for (std::size_t i = 0; i < linesSince.size(); ++i) got += (i ? ", " : "") + jsonQuoted(linesSince[i]);
  }
  return {passed, "log " + jsonQuoted(text), got};
}

CheckResult checkState(const json& state, const StatePath& path, CompareOp op, const json& expected) {
  std::string asked = path.text() + " " + std::string(compareOpText(op)) + " " + shortJson(expected);
  StatePath::Found found = path.lookUp(state);
  // A path that leads nowhere fails whatever the operator is, and the result tells where the path
  // broke off.
  if (!found.value) return {false, asked, "nothing: " + found.missing};
  return {compareValues(*found.value, op, expected), asked, shortJson(*found.value)};
}

}  // namespace sim::check
