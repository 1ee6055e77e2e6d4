#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Host.h"
#include "tools/sim/events/EventSink.h"
#include "tools/sim/report/ScenarioReport.h"

namespace sim {

// Follows a scenario's run to make its report page: keeps each line's events, writes the picture of
// the screen after each line into a PNG file beside the page (a picture the same as the one before is
// not written again), keeps the state after each line, and at the end writes the page, index.html.
class ReportRecorder final : public EventSink {
 public:
  struct Options {
    std::filesystem::path folder;
    // The pictures' size as a part of the device's pixels: 0.5 draws an iPhone 5 at 320x568.
    double scale = 0.5;
    // The link from the page back to a `test` report's index, relative to the page.
    std::optional<std::string> indexPage;
    // The device and the root as the page names them before the first line says otherwise.
    std::string device;
    std::string root;
  };

  explicit ReportRecorder(Options options);
  ~ReportRecorder() override;
  ReportRecorder(const ReportRecorder&) = delete;
  ReportRecorder& operator=(const ReportRecorder&) = delete;

  // Checks the folder before the run (made when missing, writable, nothing of a page's names in it that
  // is not a file) and removes the pictures an earlier report left in it (and nothing else), so that
  // none of them is taken for this run's. Answers an error message.
  std::optional<std::string> prepare();

  void onEvent(const Event& event) override;
  LineNeeds lineNeeds() const override { return {true, options_.scale}; }
  void onLine(const LineRecord& record) override;

  // Shows the run's recording at the top of the page, from a copy beside it. Answers an error message.
  std::optional<std::string> addRecording(const std::filesystem::path& file);
  // Writes the page of the scenario whose text was played, with its result. Answers an error message,
  // also for a picture that could not be written during the run.
  std::optional<std::string> finish(std::string_view scenarioText, const ScenarioResult& result);

  std::filesystem::path page() const { return options_.folder / "index.html"; }

 private:
  std::optional<ReportPicture> keep(cairo_surface_t* picture, int line);

  Options options_;
  std::string device_;
  std::string root_;
  std::map<int, std::vector<Event>> events_;
  std::map<int, ReportLine> played_;
  std::optional<ReportPicture> recording_;
  std::vector<std::uint8_t> lastPng_;
  std::optional<ReportPicture> lastPicture_;
  std::optional<std::string> error_;
};

}  // namespace sim
