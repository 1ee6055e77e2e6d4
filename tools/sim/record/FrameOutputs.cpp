/*
 * Sets up the places a run's pictures go to and, after the run, completes them and reports what
 * was made. prepare() must come first: it creates the sinks and joins them to the recorder that
 * the run draws into. finish() reports the numbered frames, then encodes the recording in memory,
 * puts it in its file and reads the same bytes back for the figures in its event.
 */
#include "tools/sim/record/FrameOutputs.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/sim/record/AnimationContents.h"
#include "tools/sim/support/AbsolutePath.h"
#include "tools/sim/support/OutputFile.h"

namespace sim {

namespace fs = std::filesystem;

std::optional<std::string> FrameOutputs::prepare(const Options& options) {
  if (options.recordFile) {
    std::string error;
    recording_ = AnimationRecording::create(*options.recordFile, options.recording, error);
    if (!recording_) return error;
    recordFile_ = *options.recordFile;
    // Found out now rather than after a long run.
    std::error_code ec;
    if (fs::is_directory(recordFile_, ec)) return "cannot write the recording " + recordFile_.string() + ": it is a folder";
    // A bare file name has an empty parent path, which stands for the current folder.
    fs::path folder = recordFile_.has_parent_path() ? recordFile_.parent_path() : fs::path(".");
    // Its error is not looked at, because the access check that follows also fails when the folder
    // could not be made.
    fs::create_directories(folder, ec);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
      return "cannot write the recording " + recordFile_.string() + ": " + std::strerror(errno);
    }
  }
  if (options.framesFolder) {
    frames_.emplace(*options.framesFolder);
    if (auto error = frames_->prepare()) return error;
  }
  if (!frames_ && !recording_) return std::nullopt;
  recorder_.emplace(options.framesPerSecond);
  // The recorder keeps the addresses of these sinks, so they must stay in place while it is used.
  if (frames_) recorder_->addSink(*frames_);
  if (recording_) recorder_->addSink(*recording_);
  return std::nullopt;
}

std::optional<std::string> FrameOutputs::finish(EventSink& sink, double time, std::vector<std::string>& notes) {
  if (frames_) {
    // Sent even when the count is 0, and before the recording is tried, so a recording error does
    // not hide the frames.
    sink.onEvent({Event::Kind::Frames, 0, time,
                  {{"count", frames_->framesWritten()}, {"folder", absolutePath(frames_->folder()).string()}}});
  }
  if (!recording_) return std::nullopt;
  // A run that never showed the screen has nothing to record; that is no fault of the run.
  if (recording_->framesAdded() == 0) {
    notes.push_back("no recording written to " + recordFile_.string() +
                    ": nothing was drawn to record (no line showed the screen)");
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  if (auto error = recording_->finish(bytes)) return "no recording written to " + recordFile_.string() + ": " + *error;
  if (auto error = OutputFile::replace(recordFile_, bytes)) return error;
  // Reached only after the file was replaced, so an encoding or writing error leaves it false.
  recordingWritten_ = true;
  // What the file holds, which the encoder may have made fewer frames than were given to it.
  std::optional<AnimationContents> contents = AnimationContents::read(bytes);
  // If the bytes cannot be read back, the recording's own counts are reported instead.
  sink.onEvent({Event::Kind::Recording, 0, time,
                {{"path", absolutePath(recordFile_).string()},
                 {"frames", contents ? contents->frames : recording_->framesStored()},
                 {"seconds", contents ? contents->seconds : recording_->secondsStored()}}});
  return std::nullopt;
}

}  // namespace sim
