#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <cairo.h>

#include "tools/sim/check/CheckResult.h"
#include "tools/sim/check/PixelComparison.h"

namespace sim::check {

// `expect snapshot`: the screen, drawn as `snapshot` draws it, compared with a reference picture; or,
// when updating, written as the new reference. Files are written whole.
class SnapshotCheck {
 public:
  struct Request {
    std::string name;                 // the reference as written on the line
    std::filesystem::path reference;  // where it is
    std::filesystem::path actual;     // where the drawn picture goes when it does not match
    std::filesystem::path diff;       // where the picture of the differences goes
    double maxDiffPercent = kDefaultMaxDiffPercent;
    bool update = false;
  };
  struct Outcome {
    // A scenario error: the screen cannot be drawn, the reference is missing or unreadable, a file
    // cannot be written.
    std::optional<std::string> error;
    CheckResult result;
    // The pictures written: the actual and diff pictures of a mismatch, or the updated reference.
    std::vector<std::filesystem::path> written;
  };

  // `screen`: the screen drawn at the device's pixels, premultiplied ARGB32; null when it could not be.
  static Outcome run(cairo_surface_t* screen, const Request& request);
};

}  // namespace sim::check
