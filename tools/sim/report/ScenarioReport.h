#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/events/Event.h"
#include "tools/sim/scenario/ScenarioResult.h"

namespace sim {

// A picture beside the report page.
struct ReportPicture {
  std::string file;  // relative to the page
  int width = 0;     // pixels; 0 when not known
  int height = 0;
};

// The state after a line as the page shows it: the whole state JSON, or what changed since the state
// shown before it on the same page.
struct ReportState {
  bool whole = true;
  // The whole state, indented; or the changes as JSON Patch operations (RFC 6902) that turn the state
  // before into this one, one operation a line and the time left out: empty when only the time changed.
  std::string text;
};

// A line of a scenario's text that says something: its number in the file and its text, trimmed.
struct ShownLine {
  int number = 0;
  std::string_view text;
};

// An element a screen reader finds visible on the screen.
struct ReportElement {
  std::string label;
  std::string traits;  // "button", "static text", "" for none

  friend bool operator==(const ReportElement&, const ReportElement&) = default;
};

// One scenario line as the report shows it.
struct ReportLine {
  int number = 0;
  std::string text;  // as written in the file
  // Carried out, or tried and stopped at (then `error` says why).
  bool played = false;
  double time = 0;  // virtual seconds after it
  std::vector<Event> events;
  std::optional<std::string> error;  // why it could not be carried out, or could not be read
  std::optional<ReportPicture> picture;  // the screen after it, once there is one
  std::optional<ReportState> state;      // the state after it
  // The visible elements after it in reading order, when they are not those listed at a line before it
  // on the same page.
  std::optional<std::vector<ReportElement>> elements;
};

// Everything a scenario's report page shows.
struct ScenarioReport {
  ScenarioResult result;
  std::string device;
  int orientation = 1;  // as the device was held at the end: 1 and 2 portrait, 3 and 4 landscape
  std::string root;  // where the device came from, as the summary says it
  std::vector<ReportLine> lines;
  // Events of no line shown (none are expected; kept rather than dropped).
  std::vector<Event> otherEvents;
  std::optional<ReportPicture> recording;
  // The link back to the index of a `test` report, relative to the page.
  std::optional<std::string> indexPage;

  // The lines of a scenario's text that say something (not blank, not only a comment), in order.
  static std::vector<ShownLine> shownLines(std::string_view text);
  // The same lines, not yet played.
  static std::vector<ReportLine> linesOf(std::string_view text);
};

}  // namespace sim
