#pragma once

#include <optional>
#include <vector>

namespace sim {

// Frame delays in whole ticks of a file format's clock (hundredths of a second for GIF, milliseconds
// for WebP). Each frame ends at the tick nearest to its end in seconds, so rounding errors do not add
// up: the file's total time stays exact to the tick.
class FrameTicks {
 public:
  struct Limits {
    double tickSeconds = 0.001;
    // Browsers show shorter frames for a tenth of a second, so none is stored shorter than this.
    int shortest = 1;
    // The longest delay a frame can hold; a longer frame is stored as several.
    int longest = 1;
  };

  explicit FrameTicks(Limits limits);

  // Ends the frame showing at `endSeconds` (counted from the start of the first frame). Answers the
  // delays to store it with (several when it is longer than `longest`), or nothing when it would be
  // shorter than `shortest` and another frame follows: it is then left out, and the next frame starts
  // where it would have. The last frame is stored for at least `shortest`.
  std::optional<std::vector<int>> end(double endSeconds, bool last);

  // Ticks stored so far.
  long long stored() const { return stored_; }
  const Limits& limits() const { return limits_; }

 private:
  Limits limits_;
  long long stored_ = 0;
};

}  // namespace sim
