/*
 * Builds the HTML of one scenario's report as strings. The pieces must be joined in order:
 * pageStart opens the list of lines, lineItem gives one item of it, and pageEnd closes the list
 * and the document. For a report held whole, write does this on a single page. Page indexes count
 * from 0, while line numbers are those of the scenario's file and also form the ids that links
 * between pages name.
 */
#include "tools/sim/report/ScenarioPage.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "tools/sim/events/TextPrinter.h"
#include "tools/sim/report/Html.h"
#include "tools/sim/scenario/ScenarioParser.h"

namespace sim {

namespace {

using nlohmann::json;

// A missing field gives an empty text, and a value that is not a string gives its compact JSON.
// Bytes that are not valid UTF-8 are replaced, since dump would otherwise throw on them.
std::string fieldText(const json& fields, const char* key) {
  if (!fields.contains(key)) return "";
  const json& value = fields[key];
  return value.is_string() ? value.get<std::string>() : value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The event as `run` prints it, without its "kind: " start.
std::string printed(const Event& event) {
  std::ostringstream out;
  TextPrinter(out).onEvent(event);
  std::string text = out.str();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  // Cuts at the first ": " only, so "log: a: b" gives "a: b". A text without one is kept whole.
  std::size_t colon = text.find(": ");
  return colon == std::string::npos ? text : text.substr(colon + 2);
}

// Escapes the label and the text itself, so callers pass them raw; text escaped beforehand would
// show its entities. The class goes in as it is.
std::string eventItem(const char* kindClass, std::string_view label, std::string_view text) {
  return "<li class=\"event " + std::string(kindClass) + "\"><span class=\"kind\">" + Html::escape(label) +
         "</span> " + Html::escape(text) + "</li>\n";
}

std::string eventItem(const Event& event) {
  switch (event.kind) {
    case Event::Kind::Expect:
      // A check without a "passed" field counts as failed. The function failed reads it the same
      // way, so the mark on a line agrees with the checks listed under it.
      if (event.fields.value("passed", false)) return eventItem("expect pass", "pass", fieldText(event.fields, "expected"));
      return eventItem("expect fail", "FAIL", fieldText(event.fields, "message"));
    case Event::Kind::State:
      return eventItem("state", "state", "written (the state after the line, below)");
    // These kinds are listed rather than left to a default, so that a compiler that checks
    // switches can point out a kind added later.
    case Event::Kind::Log:
    case Event::Kind::Open:
    case Event::Kind::Tap:
    case Event::Kind::Snapshot:
    case Event::Kind::Frames:
    case Event::Kind::Recording:
    case Event::Kind::Report:
    case Event::Kind::Speak:
    case Event::Kind::Tree:
      break;
  }
  std::string kind(Event::kindName(event.kind));
  // An included line's events name where it was written.
  std::string text = event.included ? event.included->text() + ": " + printed(event) : printed(event);
  return eventItem(kind.c_str(), kind, text);
}

bool failed(const ReportLine& line) {
  if (line.error) return true;
  for (const Event& event : line.events) {
    if (event.kind == Event::Kind::Expect && !event.fields.value("passed", false)) return true;
  }
  return false;
}

std::string imageTag(const ReportPicture& picture, std::string_view alt, bool lazy) {
  std::string tag = "<img src=\"" + Html::escape(picture.file) + "\"";
  // With both sizes given, the browser can keep the picture's room before it loads, so the lines
  // below do not jump, which matters most for pictures loaded lazily. One size alone is not
  // written.
  if (picture.width > 0 && picture.height > 0) {
    tag += " width=\"" + std::to_string(picture.width) + "\" height=\"" + std::to_string(picture.height) + "\"";
  }
  return tag + " alt=\"" + Html::escape(alt) + "\"" + (lazy ? " loading=\"lazy\"" : "") + ">";
}

// The shortest text that reads back as the same number.
std::string exactNumber(double value) {
  // Without a precision, to_chars writes the fewest digits that read back exactly, at most 24
  // characters for a double, so the buffer is large enough.
  std::array<char, 32> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return ec == std::errc() ? std::string(buffer.data(), end) : "0";
}

std::string stateDetails(const ReportLine& line) {
  // The line must have a state; lineItem checks that first. The exact time goes into data-time
  // because the changes leave it out, and the time shown on the line is rounded: 1.254 stays 1.254
  // here but reads "1.25 s" there.
  std::string out = "<details data-time=\"" + exactNumber(line.time) + "\"><summary>State after line " +
                    std::to_string(line.number) + "</summary>";
  if (line.state->whole) {
    out += "<pre class=\"state\">" + Html::escape(line.state->text) + "</pre>";
  } else if (line.state->text.empty()) {
    out += "<p>Only the time changed</p>";
  } else {
    out += "<p>Changed since the state before (JSON Patch):</p><pre class=\"changes\">" +
           Html::escape(line.state->text) + "</pre>";
  }
  return out + "</details>\n";
}

std::string elementsList(const std::vector<ReportElement>& elements) {
  std::string out = "<p class=\"elements\"><span class=\"kind\">shown</span> ";
  // An empty list means that nothing is visible and says so. That differs from a line without a
  // list, for which lineItem writes no paragraph because the elements are those already listed.
  if (elements.empty()) out += "nothing";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) out += ", ";
    out += "<span class=\"element\">" + Html::escape(elements[i].label.empty() ? "(no label)" : elements[i].label);
    if (!elements[i].traits.empty()) out += " <small>" + Html::escape(elements[i].traits) + "</small>";
    out += "</span>";
  }
  return out + "</p>\n";
}

// The result is already HTML, with an entity for the dash, so it must not be escaped again.
std::string lineRange(const ReportPages& pages, std::size_t page) {
  return "lines " + std::to_string(pages.firstLine(page)) + "&ndash;" + std::to_string(pages.lastLine(page));
}

// The links to the page before and the page after, for a report of more than one page.
std::string pagesNav(const ReportPages& pages, std::size_t page) {
  if (pages.count() < 2) return "";
  std::string out = "<nav class=\"pages\" aria-label=\"Pages of lines\">";
  // Both tests also guard the unsigned arithmetic: page - 1 is reached only above 0, and the next
  // page is tested by adding to `page`, not by subtracting from the count.
  if (page > 0) {
    out += "<a href=\"" + ReportPages::fileName(page - 1) + "\" rel=\"prev\" data-line=\"line-" +
           std::to_string(pages.lastLine(page - 1)) + "\">&larr; Previous page: " + lineRange(pages, page - 1) + "</a>";
  }
  out += "<span>Page " + std::to_string(page + 1) + " of " + std::to_string(pages.count()) + ": " +
         lineRange(pages, page) + "</span>";
  if (page + 1 < pages.count()) {
    out += "<a href=\"" + ReportPages::fileName(page + 1) + "\" rel=\"next\" data-line=\"line-" +
           std::to_string(pages.firstLine(page + 1)) + "\">Next page: " + lineRange(pages, page + 1) + " &rarr;</a>";
  }
  return out + "</nav>\n";
}


std::string message(const ScenarioResult& result, const ScenarioError& error, const ReportPages& pages) {
  // An error whose line is 0 or less belongs to no line of the file, so there is nothing to link
  // to.
  if (error.line <= 0) return "<li>" + Html::escape(result.file + ": " + error.message) + "</li>\n";
  return "<li><a href=\"" + pages.linkTo(error.line, 0) + "\">" + Html::escape(ScenarioParser::format(result.file, error)) +
         "</a></li>\n";
}

// "landscape (3)": the way the device was held, with the number of the scenario's orientation line.
std::string orientationName(int orientation) {
  return std::string(orientation >= 3 ? "landscape" : "portrait") + " (" + std::to_string(orientation) + ")";
}

// `played` is counted by the caller, as a report written a line at a time need not have its lines
// in report.lines. The total comes from `pages` for the same reason.
std::string summary(const ScenarioReport& report, const ReportPages& pages, std::size_t played) {
  const ScenarioResult& result = report.result;
  const bool passed = result.status() == ScenarioResult::Status::Passed;
  std::string body = "<header>\n<h1>Scenario " + Html::escape(result.name) + "</h1>\n";
  // Every status but Passed takes the class "failed"; the word from statusName tells them apart.
  body += std::string("<p><span class=\"status ") + (passed ? "passed" : "failed") + "\">" +
          ScenarioPage::statusName(result.status()) + "</span></p>\n";
  body += "<div class=\"overview\">\n<div>\n<dl class=\"facts\">\n";
  body += "<dt>File</dt><dd><code>" + Html::escape(result.file) + "</code></dd>\n";
  body += "<dt>Device</dt><dd>" + Html::escape(report.device) + "</dd>\n";
  body += "<dt>Orientation</dt><dd>" + orientationName(report.orientation) + "</dd>\n";
  body += "<dt>Root</dt><dd><code>" + Html::escape(report.root) + "</code></dd>\n";
  body += "<dt>Virtual time</dt><dd>" + ScenarioPage::seconds(result.virtualSeconds) + "</dd>\n";
  body += "<dt>Real time</dt><dd>" + ScenarioPage::seconds(result.realSeconds) + "</dd>\n";
  body += "<dt>Lines played</dt><dd>" + std::to_string(played) + " of " + std::to_string(pages.lineCount()) +
          "</dd>\n</dl>\n";
  if (!passed) {
    body += "<ul class=\"messages\" aria-label=\"Failures\">\n";
    // Failed checks come first, then the error, if there is one.
    for (const ScenarioError& failure : result.failures) body += message(result, failure, pages);
    if (result.error) body += message(result, *result.error, pages);
    body += "</ul>\n";
  }
  if (!result.warnings.empty()) {
    body += "<ul class=\"warnings\" aria-label=\"Warnings\">\n";
    for (const std::string& warning : result.warnings) body += "<li>" + Html::escape(warning) + "</li>\n";
    body += "</ul>\n";
  }
  // Closes only the inner block, so the recording becomes its sibling within the overview block,
  // which the last line closes together with the header.
  body += "</div>\n";
  if (report.recording) {
    // Not lazy, unlike the pictures of the lines, as it stands at the top of the first page.
    body += "<figure class=\"recording\">" +
            imageTag(*report.recording, "A recording of the whole run of " + result.name, false) +
            "<figcaption>The whole run, recorded</figcaption></figure>\n";
  }
  return body + "</div>\n</header>\n";
}

}  // namespace

const char* ScenarioPage::statusName(ScenarioResult::Status status) {
  switch (status) {
    case ScenarioResult::Status::Passed:
      return "Passed";
    case ScenarioResult::Status::Failed:
      return "Failed";
    case ScenarioResult::Status::Error:
      return "Error";
    case ScenarioResult::Status::NotPlayed:
      return "Not played";
  }
  // Reached only by a value outside the enum; the cases above return for each status they name.
  return "Error";
}

std::string ScenarioPage::seconds(double value) {
  char text[32];
  // Rounds to two decimals, so 1.254 gives "1.25 s". snprintf never writes past the buffer: a
  // number too long for it is cut short.
  std::snprintf(text, sizeof text, "%.2f s", value);
  return text;
}

std::string ScenarioPage::pageStart(const ScenarioReport& report, const ReportPages& pages, std::size_t page,
                                    std::size_t played) {
  const ScenarioResult& result = report.result;
  std::string out;
  // Only the first page states the result, in its title and its summary. A further page takes no
  // more than the name from the result, so it can be written while the scenario is still playing.
  if (page == 0) {
    const bool passed = result.status() == ScenarioResult::Status::Passed;
    out = Html::documentStart(result.name + ": " + (passed ? "passed" : "failed") + " - tapdeck-sim report");
  } else {
    out = Html::documentStart(result.name + ", lines " + std::to_string(pages.firstLine(page)) + "-" +
                              std::to_string(pages.lastLine(page)) + " - tapdeck-sim report");
  }
  // The first page of a report without an index has nowhere to link to, so it gets no navigation
  // at all. The dot stands only between two links.
  if (report.indexPage || page > 0) {
    out += "<nav>";
    if (report.indexPage) out += "<a href=\"" + Html::escape(*report.indexPage) + "\">All scenarios</a>";
    if (report.indexPage && page > 0) out += " &middot; ";
    if (page > 0) out += "<a href=\"" + ReportPages::fileName(0) + "\">The summary</a>";
    out += "</nav>\n";
  }
  if (page == 0) {
    out += summary(report, pages, played);
  } else {
    out += "<header>\n<h1>Scenario " + Html::escape(result.name) + "</h1>\n<p>The " + lineRange(pages, page) +
           " of the scenario</p>\n</header>\n";
  }
  out += "<main>\n<h2 id=\"lines-heading\">Lines</h2>\n";
  out += "<p class=\"keys\">Keys: <kbd>&darr;</kbd> or <kbd>&rarr;</kbd> the next line, <kbd>&uarr;</kbd> or "
         "<kbd>&larr;</kbd> the line before, <kbd>Enter</kbd> its picture enlarged (or a click on the picture), "
         "<kbd>Esc</kbd> back.</p>\n";
  out += pagesNav(pages, page);
  // The list and the main block stay open here: items from lineItem must follow, and pageEnd
  // closes both.
  out += "<ol class=\"lines\" aria-labelledby=\"lines-heading\">\n";
  return out;
}

std::string ScenarioPage::lineItem(const ReportLine& line) {
  // Built from the line's number in the file, not its place on the page. The data-line values in
  // pagesNav use the same form, so change the two together.
  const std::string id = "line-" + std::to_string(line.number);
  std::string classes = "line";
  // The two marks are independent. A line tried and stopped at is played and failed, while a line
  // that could not be read can be failed without being played.
  if (failed(line)) classes += " failed";
  if (!line.played) classes += " not-played";
  std::string out = "<li class=\"" + classes + "\" id=\"" + id + "\">\n<div>\n<h3><span class=\"number\">" +
                    std::to_string(line.number) + "</span> <code>" + Html::escape(line.text) + "</code> ";
  if (line.played) {
    out += "<span class=\"time\">t = " + seconds(line.time) + "</span>";
  } else {
    out += "<span class=\"time\">not played</span>";
  }
  out += "</h3>\n";
  // An error alone is enough to open the list, since a line can fail before it causes any event.
  if (!line.events.empty() || line.error) {
    out += "<ul class=\"events\">\n";
    for (const Event& event : line.events) out += eventItem(event);
    if (line.error) out += eventItem("error", "error", *line.error);
    out += "</ul>\n";
  }
  if (line.state) out += stateDetails(line);
  if (line.elements) out += elementsList(*line.elements);
  out += "</div>\n";
  if (line.picture) {
    std::string alt = "The screen after line " + std::to_string(line.number) + ": " + line.text;
    // The link leads to the picture's own file. The picture loads lazily because a page may hold
    // one for each of its lines.
    out += "<a class=\"picture\" href=\"" + Html::escape(line.picture->file) + "\">" +
           imageTag(*line.picture, alt, true) + "</a>\n";
  } else if (line.played) {
    // Said only of a played line, as one not played already says so beside its text.
    out += "<p class=\"note\">No screen yet</p>\n";
  }
  out += "</li>\n";
  return out;
}

std::string ScenarioPage::pageEnd(const ScenarioReport& report, const ReportPages& pages, std::size_t page) {
  std::string out = "</ol>\n" + pagesNav(pages, page);
  // Events that belong to no line are shown once, after the last line of the whole report, and not
  // at the foot of each page.
  if (page + 1 == pages.count() && !report.otherEvents.empty()) {
    out += "<h2>Other events</h2>\n<ul class=\"events\">\n";
    for (const Event& event : report.otherEvents) out += eventItem(event);
    out += "</ul>\n";
  }
  return out + "</main>\n" + Html::documentEnd(true);
}

std::string ScenarioPage::write(const ScenarioReport& report) {
  std::vector<int> numbers;
  std::size_t played = 0;
  for (const ReportLine& line : report.lines) {
    numbers.push_back(line.number);
    played += line.played;
  }
  // A page as long as the whole report gives a single page, for which pagesNav writes nothing. The
  // minimum of 1 keeps a scenario without lines from asking for pages of zero lines.
  const ReportPages onePage(std::move(numbers), std::max<std::size_t>(report.lines.size(), 1));
  std::string out = pageStart(report, onePage, 0, played);
  for (const ReportLine& line : report.lines) out += lineItem(line);
  return out + pageEnd(report, onePage, 0);
}

}  // namespace sim
