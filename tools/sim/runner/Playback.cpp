/*
 * Plays a scenario while its events go to the printer and, when a report folder was given, to a
 * report as well. The calls must come in the order prepare(), play(), finish(): prepare() creates
 * the report that the other two look for, and play() hands the player the recorder whose files
 * finish() completes.
 */
#include "tools/sim/runner/Playback.h"

#include "tools/sim/events/EventFanOut.h"
#include "tools/sim/session/DeviceSetup.h"
#include "tools/sim/support/Interruption.h"

namespace sim {

namespace fs = std::filesystem;

Playback::Playback(SessionOptions session, PlaybackOutputs outputs)
    : session_(std::move(session)), outputs_(std::move(outputs)) {}

std::optional<std::string> Playback::prepare() {
  const PictureOptions& pictures = outputs_.pictures;
  if (auto error = pictures_.prepare({outputs_.framesDir, outputs_.recordFile,
                                      {pictures.recordScale, pictures.recordLossless}, pictures.fps})) {
    return error;
  }
  if (!outputs_.reportDir) return std::nullopt;
  report_.emplace(ReportRecorder::Options{*outputs_.reportDir, pictures.reportScale, outputs_.indexPage,
                                          session_.device, DeviceSetup::describe(session_.files),
                                          session_.orientation});
  return report_->prepare();
}

ScenarioResult Playback::play(const Scenario& scenario, EventSink& printer, std::ostream* warnings,
                              bool deviceWarnings) {
  EventFanOut sinks;
  sinks.add(printer);
  if (report_) {
    // The report learns its scenario before it joins the sinks, so that it has started when the
    // first event arrives.
    report_->start(scenario.name, scenario.text);
    sinks.add(*report_);
  }
  return ScenarioPlayer::play(scenario, session_, sinks, pictures_.recorder(), warnings, deviceWarnings);
}

std::optional<std::string> Playback::finish(const Scenario& /*scenario*/, const ScenarioResult& result,
                                            EventSink& printer, std::vector<std::string>& notes) {
  // Comes before the report because the page takes in the finished recording. An error is kept
  // rather than returned at once, so that the report is still written.
  auto picturesError = pictures_.finish(printer, result.virtualSeconds, notes);
  if (!report_) return picturesError;
  // A run stopped by a signal leaves no report: what was written of it goes.
  if (Interruption::signal()) {
    report_.reset();
    return picturesError ? picturesError : Interruption::message();
  }
  // The first error ends the chain: if the recording cannot be added, the page is not finished and
  // no Report event is sent. Reading recordFile relies on a recording being written only when a
  // file was asked for.
  std::optional<std::string> reportError;
  // A run that drew nothing has no recording to show, which its notes say.
  if (pictures_.recordingWritten()) reportError = report_->addRecording(*outputs_.recordFile);
  if (!reportError) reportError = report_->finish(result);
  if (!reportError) {
    // With an error_code, fs::absolute() does not throw for a file system error.
    std::error_code ec;
    // Sent to the printer alone, as the report is already finished.
    printer.onEvent({Event::Kind::Report, 0, result.virtualSeconds,
                     {{"path", fs::absolute(report_->page(), ec).lexically_normal().string()}}});
  }
  // When both failed, only the pictures' error is answered.
  return picturesError ? picturesError : reportError;
}

}  // namespace sim
