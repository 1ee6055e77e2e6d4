#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace sim {

// One message of the page over the live connection, read from its JSON text: {"type": "down", "x": 10,
// "y": 20}. Points are in screen points.
namespace studio {
struct PointerDown { double x = 0; double y = 0; };
struct PointerMove { double x = 0; double y = 0; };
struct PointerUp { double x = 0; double y = 0; };
// One of the keys of `play` the page passes on: ' ' 'r' '1' '2' '3' 's' 'e' 't'.
struct Key { char key = 0; };
// Starts writing a scenario on a fresh device, or stops it.
struct Record {};
struct StopRecord {};
// Opens a scenario under the folder the studio lists them from (a relative path).
struct Open { std::string file; };
// The moment right after a line of the scenario opened (1 for the first), or at a virtual time.
struct StepToLine { int line = 0; };
struct StepToTime { double seconds = 0; };
// Back to the live screen.
struct Live {};
}  // namespace studio

using StudioRequest = std::variant<studio::PointerDown, studio::PointerMove, studio::PointerUp, studio::Key,
                                   studio::Record, studio::StopRecord, studio::Open, studio::StepToLine,
                                   studio::StepToTime, studio::Live>;

class StudioRequestReader {
 public:
  // Answers the request, or an error message in `error` for a text that is not one.
  static std::optional<StudioRequest> read(std::string_view text, std::string& error);

  // Messages longer than this are not read at all.
  static constexpr std::size_t kLongest = 4096;
  // Points farther out than this (either way) are no point of any screen.
  static constexpr double kFarthest = 100000;
};

}  // namespace sim
