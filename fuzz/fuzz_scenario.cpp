// Scenario text through the parser, and through the report page that shows its lines.
#include <cstdint>
#include <string_view>

#include "tools/sim/scenario/ScenarioParser.h"
#include "tools/sim/report/ScenarioPage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto result = sim::ScenarioParser::parse(text);
  // Formatting runs only to exercise the code on this error; the text is dropped.
  if (result.error) (void)sim::ScenarioParser::format("fuzz", *result.error);

  sim::ScenarioReport report;
  report.result.name = "fuzz";
  report.result.file = "fuzz.scenario";
  report.lines = sim::ScenarioReport::linesOf(text);
  for (sim::ReportLine& line : report.lines) line.played = true;
  if (result.error) {
    report.result.error = result.error;
    for (sim::ReportLine& line : report.lines) {
      // Puts the parser's message on the line with the same number. If no line has that number,
      // the error is carried by the report's result alone.
      if (line.number == result.error->line) line.error = result.error->message;
    }
  }
  (void)sim::ScenarioPage::write(report);
  return 0;
}
