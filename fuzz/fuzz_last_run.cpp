// The text of a last-run.json through its reader: what it reads, written again, reads back the same,
// and what --last-failed says of it is made whatever the failures hold.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/sim/runner/LastFailedChoice.h"
#include "tools/sim/runner/LastRun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  sim::LastRun::Contents contents = sim::LastRun::parse(text);
  if (contents.damage) return 0;
  sim::LastRun::Contents again = sim::LastRun::parse(sim::LastRun::write(contents.records));
  if (again.damage || again.records.size() != contents.records.size()) std::abort();
  for (std::size_t i = 0; i < contents.records.size(); ++i) {
    if (again.records[i].paths != contents.records[i].paths || again.records[i].failed != contents.records[i].failed)
      std::abort();
    std::vector<sim::LastFailedChoice::Asked> asked{{"a", {}}, {"b", {"ipad", "landscape"}, true, false}};
    (void)sim::LastFailedChoice::choose(contents.records[i].failed, asked, sim::Shard(1, 2), "--grep 'a'");
  }
  return 0;
}
