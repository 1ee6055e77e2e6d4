#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/sim/record/FrameRecorder.h"
#include "tools/sim/events/EventSink.h"
#include "tools/sim/record/AnimationRecording.h"
#include "tools/sim/record/PngFrameFolder.h"

namespace sim {

// The pictures one run draws as it goes: numbered PNG frames in a folder, an animated recording, or
// both, from one FrameRecorder. Give recorder() to the engine, run, then finish().
class FrameOutputs {
 public:
  struct Options {
    std::optional<std::filesystem::path> framesFolder;
    // A .webp or .gif file.
    std::optional<std::filesystem::path> recordFile;
    AnimationRecording::Options recording;
    int framesPerSecond = 30;
  };

  // Makes the frames folder and checks the recording's file name and options before anything runs.
  // Answers an error message.
  std::optional<std::string> prepare(const Options& options);
  // Null when nothing is to be drawn.
  FrameRecorder* recorder() { return recorder_ ? &*recorder_ : nullptr; }
  // Writes the recording (also after a run that stopped at an error: it shows how far it got) and tells
  // the sink what was written (a Frames and a Recording event at virtual time `time`, with the frames
  // and seconds the file holds). A recording of a run that drew nothing is not written: `notes` says
  // so. Answers an error message.
  std::optional<std::string> finish(EventSink& sink, double time, std::vector<std::string>& notes);
  // Whether finish() wrote the recording's file.
  bool recordingWritten() const { return recordingWritten_; }

 private:
  std::optional<PngFrameFolder> frames_;
  std::unique_ptr<AnimationRecording> recording_;
  std::filesystem::path recordFile_;
  std::optional<FrameRecorder> recorder_;
  bool recordingWritten_ = false;
};

}  // namespace sim
