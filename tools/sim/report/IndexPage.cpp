#include "tools/sim/report/IndexPage.h"

#include <cstdio>

#include "tools/sim/report/Html.h"
#include "tools/sim/report/ScenarioPage.h"

namespace sim {

std::vector<const IndexPage::Row*> IndexPage::ordered(const std::vector<Row>& rows) {
  std::vector<const Row*> shown;
  for (const Row& row : rows) {
    if (row.result.status() != ScenarioResult::Status::Passed) shown.push_back(&row);
  }
  for (const Row& row : rows) {
    if (row.result.status() == ScenarioResult::Status::Passed) shown.push_back(&row);
  }
  return shown;
}

std::string IndexPage::pageFolder(std::size_t index, const std::string& name) {
  char number[32];
  std::snprintf(number, sizeof number, "%03zu-", index + 1);
  std::string folder = std::string("scenarios/") + number;
  // Letters of any script stay (the bytes of UTF-8 past ASCII); of ASCII, what a file name or a link
  // could take for something else becomes a dash.
  for (char c : name) {
    auto byte = static_cast<unsigned char>(c);
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                 c == '-' || byte >= 0x80;
    folder += plain ? c : '-';
  }
  return folder;
}

std::string IndexPage::write(const std::vector<Row>& rows, const std::optional<CutShort>& cutShort) {
  std::size_t passed = 0;
  for (const Row& row : rows) passed += row.result.status() == ScenarioResult::Status::Passed;
  const std::size_t failed = rows.size() - passed;
  std::string body = "<header>\n<h1>Scenarios</h1>\n<p><span class=\"status " +
                     std::string(failed == 0 ? "passed" : "failed") + "\">" + std::to_string(passed) + " passed, " +
                     std::to_string(failed) + " failed</span></p>\n";
  if (cutShort) {
    body += "<p class=\"cut-short\">Cut short by " + Html::escape(cutShort->signal) + ": " + std::to_string(rows.size()) +
            " of " + std::to_string(rows.size() + cutShort->notPlayed.size()) + " scenarios played";
    for (std::size_t i = 0; i < cutShort->notPlayed.size(); ++i)
      body += (i == 0 ? "; not played: " : ", ") + Html::escape(cutShort->notPlayed[i]);
    body += "</p>\n";
  }
  body += "</header>\n<main>\n";
  body += "<table>\n<caption class=\"note\">One row per scenario, the failed ones first</caption>\n<thead><tr>"
          "<th scope=\"col\">Scenario</th><th scope=\"col\">Result</th><th scope=\"col\" class=\"seconds\">Real time</th>"
          "<th scope=\"col\" class=\"seconds\">Virtual time</th><th scope=\"col\">Message</th></tr></thead>\n<tbody>\n";
  for (const Row* row : ordered(rows)) {
    const ScenarioResult& result = row->result;
    const bool rowPassed = result.status() == ScenarioResult::Status::Passed;
    const std::string name = Html::escape(result.name);
    body += std::string("<tr class=\"") + (rowPassed ? "passed" : "failed") + "\"><th scope=\"row\">";
    body += row->page ? "<a href=\"" + Html::escape(*row->page) + "\">" + name + "</a>" : name;
    body += std::string("</th><td><span class=\"status ") + (rowPassed ? "passed" : "failed") + "\">" +
            ScenarioPage::statusName(result.status()) + "</span></td>";
    body += "<td class=\"seconds\">" + ScenarioPage::seconds(result.realSeconds) + "</td><td class=\"seconds\">" +
            ScenarioPage::seconds(result.virtualSeconds) + "</td><td class=\"message\">";
    std::vector<std::string> messages = result.messages();
    if (!messages.empty()) body += Html::escape(messages.front());
    if (messages.size() > 1) body += " (and " + std::to_string(messages.size() - 1) + " more)";
    body += "</td></tr>\n";
  }
  body += "</tbody>\n</table>\n</main>\n";
  return Html::document(std::string(cutShort ? "Cut short: " : "") + std::to_string(passed) + " passed, " + std::to_string(failed) + " failed - tapdeck-sim report",
                        body, false);
}

}  // namespace sim
