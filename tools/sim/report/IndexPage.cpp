/*
 * Writes the index page as one string: the counts, the notice of a run cut short, the facts, the
 * filter and then the table, with the rows regrouped by status. A row's status decides its colour,
 * its group and the filter choice that keeps it, and all three treat Error as failed. The naming
 * of page folders lives here too, and whoever stores or moves a page has to use it for the names
 * to agree.
 */
#include "tools/sim/report/IndexPage.h"

#include <cstdio>

#include "tools/sim/report/Html.h"
#include "tools/sim/report/ScenarioPage.h"
#include "tools/sim/support/FileNames.h"

namespace sim {

namespace {

// The filter shows once its script runs: without a script every row stays in sight.
constexpr const char* kFilterForm =
    "<form class=\"filter\" role=\"search\" hidden>\n"
    "<label>Result <select id=\"status-filter\"><option value=\"\">all</option>"
    "<option value=\"failed\">failed</option><option value=\"passed\">passed</option>"
    "<option value=\"not-played\">not played</option></select></label>\n"
    "<label>Name or message <input type=\"search\" id=\"text-filter\" autocomplete=\"off\"></label>\n"
    "<output id=\"shown-count\" aria-live=\"polite\"></output>\n</form>\n";

// Each row stays when its status is the one chosen (or any) and its text holds what is typed, case
// aside; the count says how many do.
constexpr const char* kFilterScript = R"(<script>
(() => {
  const form = document.querySelector("form.filter");
  const status = document.getElementById("status-filter");
  const text = document.getElementById("text-filter");
  const count = document.getElementById("shown-count");
  const rows = [...document.querySelectorAll("tbody tr")];
  const apply = () => {
    const wanted = text.value.trim().toLowerCase();
    let shown = 0;
    for (const row of rows) {
      const keep = (!status.value || row.dataset.status === status.value) &&
                   (!wanted || row.textContent.toLowerCase().includes(wanted));
      row.hidden = !keep;
      shown += keep;
    }
    count.textContent = shown + " of " + rows.length + " shown";
  };
  status.addEventListener("change", apply);
  text.addEventListener("input", apply);
  form.addEventListener("submit", event => event.preventDefault());
  form.hidden = false;
  apply();
})();
</script>
)";

// The words serve as CSS class, as the row's data-status and as the values of the filter's
// options, so a change here needs the same change in the form and the style. Failed and Error both
// leave the switch and answer "failed".
std::string statusClass(ScenarioResult::Status status) {
  switch (status) {
    case ScenarioResult::Status::Passed:
      return "passed";
    case ScenarioResult::Status::NotPlayed:
      return "not-played";
    case ScenarioResult::Status::Failed:
    case ScenarioResult::Status::Error:
      break;
  }
  return "failed";
}

std::string factsList(const IndexPage::Facts& facts) {
  if (facts.empty()) return "";
  std::string list = "<dl class=\"facts run\" aria-label=\"What ran\">\n";
  for (const auto& [label, value] : facts) {
    list += "<dt>" + Html::escape(label) + "</dt><dd>" + Html::escape(value) + "</dd>\n";
  }
  return list + "</dl>\n";
}

}  // namespace

// One pass per group keeps the given order inside each: passed A, failed B, not played C, passed D
// come out as B, A, D, C. The answer points into `rows`, which must outlive it and not be resized
// meanwhile. A new status has to be added to one of the passes, or its rows would be missing from
// the table.
std::vector<const IndexPage::Row*> IndexPage::ordered(const std::vector<Row>& rows) {
  std::vector<const Row*> shown;
  for (const Row& row : rows) {
    if (row.result.status() == ScenarioResult::Status::Failed || row.result.status() == ScenarioResult::Status::Error)
      shown.push_back(&row);
  }
  for (const Row& row : rows) {
    if (row.result.status() == ScenarioResult::Status::Passed) shown.push_back(&row);
  }
  for (const Row& row : rows) {
    if (row.result.status() == ScenarioResult::Status::NotPlayed) shown.push_back(&row);
  }
  return shown;
}

std::string IndexPage::pageFolder(std::size_t index, const std::string& name) {
  char number[32];
  // Three digits at least, not at most: index 2 gives "003-", index 1233 gives "1234-". The number
  // also keeps apart names whose slugs come out equal, such as "a b" and "a/b".
  std::snprintf(number, sizeof number, "%03zu-", index + 1);
  std::string slug;
  // Letters of any script stay (the bytes of UTF-8 past ASCII); of ASCII, what a file name or a link
  // could take for something else becomes a dash.
  for (char c : name) {
    // Plain char may be signed, and then a UTF-8 byte such as 0xC3 would be negative and fail the
    // comparison with 0x80.
    auto byte = static_cast<unsigned char>(c);
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                 c == '-' || byte >= 0x80;
    slug += plain ? c : '-';
  }
  // The number goes through fittingName together with the slug, so that the folder's whole name is
  // fitted; the parent folder is put in front afterwards.
  return std::string("scenarios/") + fittingName(number + slug);
}

std::string IndexPage::write(const std::vector<Row>& rows, const Facts& facts, const std::optional<CutShort>& cutShort) {
  std::size_t passed = 0;
  std::size_t notPlayed = 0;
  for (const Row& row : rows) {
    passed += row.result.status() == ScenarioResult::Status::Passed;
    notPlayed += row.result.status() == ScenarioResult::Status::NotPlayed;
  }
  // Whatever is neither passed nor not played, so Error counts as failed here too: ten rows with
  // seven passed and one not played read "7 passed, 2 failed, 1 not played".
  const std::size_t failed = rows.size() - passed - notPlayed;
  const std::string counts = std::to_string(passed) + " passed, " + std::to_string(failed) + " failed" +
                             (notPlayed > 0 ? ", " + std::to_string(notPlayed) + " not played" : "");
  std::string body = "<header>\n<h1>Scenarios</h1>\n<p><span class=\"status " +
                     std::string(failed + notPlayed == 0 ? "passed" : "failed") + "\">" + counts +
                     "</span></p>\n";
  if (cutShort) {
    body += "<p class=\"cut-short\">Cut short by " + Html::escape(cutShort->signal) + ": " + std::to_string(rows.size()) +
            " of " + std::to_string(rows.size() + cutShort->notPlayed.size()) + " scenarios played";
    for (std::size_t i = 0; i < cutShort->notPlayed.size(); ++i)
      body += (i == 0 ? "; not played: " : ", ") + Html::escape(cutShort->notPlayed[i]);
    body += "</p>\n";
  }
  body += factsList(facts) + "</header>\n<main>\n" + kFilterForm;
  body += "<table>\n<caption class=\"note\">One row per scenario, the failed ones first</caption>\n<thead><tr>"
          "<th scope=\"col\">Scenario</th><th scope=\"col\">Result</th><th scope=\"col\" class=\"seconds\">Real time</th>"
          "<th scope=\"col\" class=\"seconds\">Virtual time</th><th scope=\"col\">Message</th></tr></thead>\n<tbody>\n";
  for (const Row* row : ordered(rows)) {
    const ScenarioResult& result = row->result;
    const std::string status = statusClass(result.status());
    const std::string name = Html::escape(result.name);
    body += "<tr class=\"" + status + "\" data-status=\"" + status + "\"><th scope=\"row\">";
    // A row without a page shows its bare name instead of a dead link. `name` is already escaped
    // above and must not be escaped again.
    body += row->page ? "<a href=\"" + Html::escape(*row->page) + "\">" + name + "</a>" : name;
    body += "</th><td><span class=\"status " + status + "\">" +
            ScenarioPage::statusName(result.status()) + "</span></td>";
    body += "<td class=\"seconds\">" + ScenarioPage::seconds(result.realSeconds) + "</td><td class=\"seconds\">" +
            ScenarioPage::seconds(result.virtualSeconds) + "</td><td class=\"message\">";
    std::vector<std::string> messages = result.messages();
    if (!messages.empty()) body += Html::escape(messages.front());
    if (messages.size() > 1) body += " (and " + std::to_string(messages.size() - 1) + " more)";
    body += "</td></tr>\n";
  }
  body += "</tbody>\n</table>\n</main>\n";
  // Comes after the table because the script gathers the rows as soon as it is read; placed
  // earlier, it would find none.
  body += kFilterScript;
  // False leaves out the shared script and dialog: the index has no lines or pictures for them to
  // work on.
  return Html::document(std::string(cutShort ? "Cut short: " : "") + counts + " - tapdeck-sim report", body, false);
}

}  // namespace sim
