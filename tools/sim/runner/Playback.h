#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "tools/sim/events/EventSink.h"
#include "tools/sim/record/FrameOutputs.h"
#include "tools/sim/report/ReportRecorder.h"
#include "tools/sim/runner/PlaybackOutputs.h"
#include "tools/sim/runner/ScenarioPlayer.h"
#include "tools/sim/session/SessionOptions.h"

namespace sim {

// One scenario played with everything it writes besides its events, for `run` and for each scenario of
// `test` alike: prepare() checks and makes the outputs before anything plays, play() plays the scenario
// with its frames and report following it, finish() writes the recording and the report page.
class Playback {
 public:
  Playback(SessionOptions session, PlaybackOutputs outputs);

  // Answers an error message.
  std::optional<std::string> prepare();
  // The printer gets the events; the report, when asked for, gets them too.
  // Warnings as ScenarioPlayer says.
  ScenarioResult play(const Scenario& scenario, EventSink& printer, std::ostream* warnings = nullptr,
                      bool deviceWarnings = true);
  // Writes the frames' and the recording's files and the report page (also after a run that stopped
  // at an error: they show how far it got), telling the printer what was written; what is worth a note
  // but no failure (a recording of a run that drew nothing) goes to `notes`. A run stopped by a signal
  // writes no report (the report follows the scenario from play()). Answers an error message.
  std::optional<std::string> finish(const Scenario& scenario, const ScenarioResult& result, EventSink& printer,
                                    std::vector<std::string>& notes);

 private:
  SessionOptions session_;
  PlaybackOutputs outputs_;
  FrameOutputs pictures_;
  std::optional<ReportRecorder> report_;
};

}  // namespace sim
