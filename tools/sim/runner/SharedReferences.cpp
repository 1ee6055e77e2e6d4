/*
 * Lets several scenarios update the same reference picture without overwriting each other's.
 * Before the play, find() gives each of them a file of its own for the picture, and asideOf()
 * turns that list into the lookup the engine writes by. Once the scenarios have ended, settle()
 * compares the files set aside and replaces the reference when they agree.
 */
#include "tools/sim/runner/SharedReferences.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "tools/sim/check/PixelComparison.h"
#include "tools/sim/support/OutputFile.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// An empty file gives an empty vector; nothing is answered only when the file cannot be read.
std::optional<std::vector<std::uint8_t>> bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Why two pictures differ, or nothing when they are the same picture.
std::optional<std::string> difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  // Equal bytes settle it without decoding, so two identical files agree even if neither is a
  // readable PNG.
  if (a == b) return std::nullopt;
  auto first = ui::decodePng(a);
  auto second = ui::decodePng(b);
  if (!first || !second) return "one cannot be read";
  if (first->width != second->width || first->height != second->height) {
    return std::to_string(first->width) + "x" + std::to_string(first->height) + " against " +
           std::to_string(second->width) + "x" + std::to_string(second->height);
  }
  check::PixelDifference differing = check::comparePixels(*first, *second);
  // Files whose bytes differ only in how the PNG was encoded reach this point and count as the
  // same picture.
  if (differing.differing == 0) return std::nullopt;
  char percent[32];
  // Rounded to two decimals: a very small difference can read "0.00 %" and still keeps the
  // reference from being written.
  std::snprintf(percent, sizeof percent, "%.2f %%", differing.percent());
  return std::string(percent) + " of pixels different";
}

}  // namespace

std::vector<std::vector<SharedReference>> SharedReferences::find(const std::vector<std::vector<ScenarioOutput>>& outputs,
                                                                 const std::vector<fs::path>& outDirs) {
  std::map<fs::path, std::size_t> writers;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    // Counts a scenario once per picture, however many of its lines write it: two lines of one
    // scenario writing row.png make one writer, so the picture is not shared.
    std::map<fs::path, bool> once;
    for (const ScenarioOutput& output : outputs[i]) {
      if (output.reference && once.emplace(output.path, true).second) ++writers[output.path];
    }
  }
  std::vector<std::vector<SharedReference>> shared(outputs.size());
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (const ScenarioOutput& output : outputs[i]) {
      if (!output.reference || writers[output.path] < 2) continue;
      bool known = false;
      // Only the scenario's first line for a picture is kept; its later lines for that picture go
      // to the same file aside.
      for (const SharedReference& kept : shared[i]) known = known || kept.reference == output.path;
      if (known) continue;
      // The number keeps apart pictures of the same name from different folders: a/row.png and
      // b/row.png become shared-1-row.png and shared-2-row.png.
      const std::string name = "shared-" + std::to_string(shared[i].size() + 1) + "-" + output.path.filename().string();
      shared[i].push_back({output.path, outDirs[i] / name, output.line});
    }
  }
  return shared;
}

std::map<fs::path, fs::path> SharedReferences::asideOf(const std::vector<SharedReference>& shared) {
  std::map<fs::path, fs::path> aside;
  // emplace would keep the first of two entries for one reference, but find() lists each reference
  // once per scenario.
  for (const SharedReference& reference : shared) aside.emplace(reference.reference, reference.aside);
  return aside;
}

std::optional<std::string> SharedReferences::settle(const std::vector<Scenario>& scenarios,
                                                    const std::vector<std::vector<SharedReference>>& shared,
                                                    const std::vector<std::size_t>& played) {
  // Points into `shared`, which must stay unchanged while these are in use.
  struct Written {
    std::size_t scenario;
    const SharedReference* shared;
  };
  // Sorted by path, so the references are settled, and the first error chosen, in the same order
  // every time.
  std::map<fs::path, std::vector<Written>> byReference;
  for (std::size_t index : played) {
    for (const SharedReference& reference : shared[index]) {
      std::error_code ec;
      // A scenario that stopped before the line wrote nothing.
      if (fs::is_regular_file(reference.aside, ec)) byReference[reference.reference].push_back({index, &reference});
    }
  }
  std::optional<std::string> firstError;
  for (const auto& [reference, written] : byReference) {
    auto where = [&](const Written& w) { return scenarios[w.scenario].file + ":" + std::to_string(w.shared->line); };
    std::optional<std::vector<std::uint8_t>> first = bytesOf(written.front().shared->aside);
    std::optional<std::string> error;
    if (!first) error = "cannot read " + written.front().shared->aside.string();
    // Each picture is compared with the first one only, and the first problem ends the comparison
    // for this reference.
    for (std::size_t k = 1; !error && k < written.size(); ++k) {
      std::optional<std::vector<std::uint8_t>> other = bytesOf(written[k].shared->aside);
      if (!other) {
        error = "cannot read " + written[k].shared->aside.string();
      } else if (auto differs = difference(*first, *other)) {
        error = where(written.front()) + " and " + where(written[k]) + " would write different pictures to " +
                reference.string() + " (" + *differs + "): it is left as it was; theirs are " +
                written.front().shared->aside.string() + " and " + written[k].shared->aside.string();
      }
    }
    // `first` holds a value here, since failing to read it has set `error`.
    if (!error) error = OutputFile::replace(reference, *first);
    // A reference in error keeps its files aside and the others are still settled; only the first
    // message is returned.
    if (error) {
      if (!firstError) firstError = error;
      continue;
    }
    std::error_code ec;
    // A file that cannot be removed is not an error: the reference is already written.
    for (const Written& w : written) fs::remove(w.shared->aside, ec);
  }
  return firstError;
}

}  // namespace sim
