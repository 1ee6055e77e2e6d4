// The inputs of `tapdeck-sim merge`: the same bytes as a shard's JUnit file and as its report.json,
// each read, checked as a shard of a run and merged.
#include <cstdint>
#include <string>

#include "tools/sim/report/ReportMerge.h"
#include "tools/sim/report/ReportSummary.h"
#include "tools/sim/report/RunShards.h"
#include "tools/sim/runner/JUnitMerge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const sim::JUnitMerge::Input junit{"fuzz.xml", text};
  if (auto run = sim::JUnitMerge::runOf(junit, error)) {
    (void)sim::RunShards::check({{{"fuzz.xml", *run}}});
    (void)run->command();
    (void)sim::JUnitMerge::merge({junit, junit}, run->whole(), error);
  }
  if (auto summary = sim::ReportSummary::parse(text, error)) {
    const sim::RunIdentity run = summary->run;
    (void)sim::RunShards::check({{{"fuzz", run}, {"fuzz", run.whole()}}});
    (void)sim::ReportMerge::plan({{"fuzz", *summary}}, run.whole(), error);
    (void)sim::ReportSummary::write(*summary);
  }
  return 0;
}
