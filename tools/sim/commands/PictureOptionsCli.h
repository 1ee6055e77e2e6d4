#pragma once

#include <CLI/CLI.hpp>

#include "tools/sim/runner/PlaybackOutputs.h"

namespace sim {

// The options of the pictures `run` and `test` write, into `pictures`.

// --fps, --record-scale and --record-lossless, with each command's own words for what they apply to.
struct RecordingOptionsHelp {
  const char* fps;
  const char* recordScale;
  const char* recordLossless;
};
void addRecordingOptions(CLI::App& command, PictureOptions& pictures, const RecordingOptionsHelp& help);
// --report-scale.
void addReportScaleOption(CLI::App& command, PictureOptions& pictures);

// Refuses an empty value: an output path given as "" is a mistake, not a wish for no output.
CLI::Validator nonEmpty();

}  // namespace sim
