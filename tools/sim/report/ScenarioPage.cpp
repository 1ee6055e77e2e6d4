#include "tools/sim/report/ScenarioPage.h"

#include <cstdio>
#include <sstream>

#include "tools/sim/events/TextPrinter.h"
#include "tools/sim/report/Html.h"
#include "tools/sim/scenario/ScenarioParser.h"

namespace sim {

namespace {

using nlohmann::json;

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
  std::size_t colon = text.find(": ");
  return colon == std::string::npos ? text : text.substr(colon + 2);
}

std::string eventItem(const char* kindClass, std::string_view label, std::string_view text) {
  return "<li class=\"event " + std::string(kindClass) + "\"><span class=\"kind\">" + Html::escape(label) +
         "</span> " + Html::escape(text) + "</li>\n";
}

std::string eventItem(const Event& event) {
  switch (event.kind) {
    case Event::Kind::Expect:
      if (event.fields.value("passed", false)) return eventItem("expect pass", "pass", fieldText(event.fields, "expected"));
      return eventItem("expect fail", "FAIL", fieldText(event.fields, "message"));
    case Event::Kind::State:
      return eventItem("state", "state", "written (the state after the line, below)");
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
  return eventItem(kind.c_str(), kind, printed(event));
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
  if (picture.width > 0 && picture.height > 0) {
    tag += " width=\"" + std::to_string(picture.width) + "\" height=\"" + std::to_string(picture.height) + "\"";
  }
  return tag + " alt=\"" + Html::escape(alt) + "\"" + (lazy ? " loading=\"lazy\"" : "") + ">";
}

std::string lineItem(const ReportLine& line) {
  const std::string id = "line-" + std::to_string(line.number);
  std::string classes = "line";
  if (failed(line)) classes += " failed";
  if (!line.played) classes += " not-played";
  std::string out = "<li class=\"" + classes + "\" id=\"" + id + "\" tabindex=\"-1\" aria-labelledby=\"" + id +
                    "-head\">\n<div>\n<h3 class=\"line-head\" id=\"" + id + "-head\"><span class=\"number\">" +
                    std::to_string(line.number) + "</span> <code>" + Html::escape(line.text) + "</code> ";
  if (line.played) {
    out += "<span class=\"time\">t = " + ScenarioPage::seconds(line.time) + "</span>";
  } else {
    out += "<span class=\"time\">not played</span>";
  }
  out += "</h3>\n";
  if (!line.events.empty() || line.error) {
    out += "<ul class=\"events\">\n";
    for (const Event& event : line.events) out += eventItem(event);
    if (line.error) out += eventItem("error", "error", *line.error);
    out += "</ul>\n";
  }
  if (line.state) {
    out += "<details><summary>State after line " + std::to_string(line.number) + "</summary><pre class=\"state\">" +
           Html::escape(*line.state) + "</pre></details>\n";
  }
  out += "</div>\n";
  if (line.picture) {
    std::string alt = "The screen after line " + std::to_string(line.number) + ": " + line.text;
    out += "<a class=\"picture\" href=\"" + Html::escape(line.picture->file) + "\" title=\"Enlarge\">" +
           imageTag(*line.picture, alt, true) + "</a>\n";
  } else if (line.played) {
    out += "<p class=\"note\">No screen yet</p>\n";
  }
  out += "</li>\n";
  return out;
}

std::string message(const ScenarioResult& result, const ScenarioError& error) {
  if (error.line <= 0) return "<li>" + Html::escape(result.file + ": " + error.message) + "</li>\n";
  return "<li><a href=\"#line-" + std::to_string(error.line) + "\">" +
         Html::escape(ScenarioParser::format(result.file, error)) + "</a></li>\n";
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
  }
  return "Error";
}

std::string ScenarioPage::seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", value);
  return text;
}

std::string ScenarioPage::write(const ScenarioReport& report) {
  const ScenarioResult& result = report.result;
  const bool passed = result.status() == ScenarioResult::Status::Passed;
  const char* status = statusName(result.status());
  std::string body;
  if (report.indexPage) {
    body += "<nav><a href=\"" + Html::escape(*report.indexPage) + "\">All scenarios</a></nav>\n";
  }
  body += "<header>\n<h1>Scenario " + Html::escape(result.name) + "</h1>\n";
  body += std::string("<p><span class=\"status ") + (passed ? "passed" : "failed") + "\">" + status + "</span></p>\n";
  int played = 0;
  for (const ReportLine& line : report.lines) played += line.played;
  body += "<div class=\"overview\">\n<div>\n<dl class=\"facts\">\n";
  body += "<dt>File</dt><dd><code>" + Html::escape(result.file) + "</code></dd>\n";
  body += "<dt>Device</dt><dd>" + Html::escape(report.device) + "</dd>\n";
  body += "<dt>Root</dt><dd><code>" + Html::escape(report.root) + "</code></dd>\n";
  body += "<dt>Virtual time</dt><dd>" + seconds(result.virtualSeconds) + "</dd>\n";
  body += "<dt>Real time</dt><dd>" + seconds(result.realSeconds) + "</dd>\n";
  body += "<dt>Lines played</dt><dd>" + std::to_string(played) + " of " + std::to_string(report.lines.size()) +
          "</dd>\n</dl>\n";
  if (!passed) {
    body += "<ul class=\"messages\" aria-label=\"Failures\">\n";
    for (const ScenarioError& failure : result.failures) body += message(result, failure);
    if (result.error) body += message(result, *result.error);
    body += "</ul>\n";
  }
  if (!result.warnings.empty()) {
    body += "<ul class=\"warnings\" aria-label=\"Warnings\">\n";
    for (const std::string& warning : result.warnings) body += "<li>" + Html::escape(warning) + "</li>\n";
    body += "</ul>\n";
  }
  body += "</div>\n";
  if (report.recording) {
    body += "<figure class=\"recording\">" +
            imageTag(*report.recording, "A recording of the whole run of " + result.name, false) +
            "<figcaption>The whole run, recorded</figcaption></figure>\n";
  }
  body += "</div>\n</header>\n<main>\n<h2 id=\"lines-heading\">Lines</h2>\n";
  body += "<p class=\"keys\">Keys: <kbd>&darr;</kbd> or <kbd>&rarr;</kbd> the next line, <kbd>&uarr;</kbd> or "
          "<kbd>&larr;</kbd> the line before, <kbd>Enter</kbd> its picture enlarged (or a click on the picture), "
          "<kbd>Esc</kbd> back.</p>\n";
  body += "<ol class=\"lines\" aria-labelledby=\"lines-heading\">\n";
  for (const ReportLine& line : report.lines) body += lineItem(line);
  body += "</ol>\n";
  if (!report.otherEvents.empty()) {
    body += "<h2>Other events</h2>\n<ul class=\"events\">\n";
    for (const Event& event : report.otherEvents) body += eventItem(event);
    body += "</ul>\n";
  }
  body += "</main>\n";
  return Html::document(result.name + ": " + (passed ? "passed" : "failed") + " - tapdeck-sim report", body, true);
}

}  // namespace sim
