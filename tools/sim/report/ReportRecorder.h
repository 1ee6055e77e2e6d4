#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/events/EventSink.h"
#include "tools/sim/report/ReportPages.h"
#include "tools/sim/report/ScenarioReport.h"
#include "tools/sim/report/StateChanges.h"
#include "tools/sim/support/PendingFile.h"
#include "tools/sim/support/ScratchFolder.h"

namespace sim {

// Follows a scenario's run to make its report: writes each line, with its events, the picture of the
// screen after it and the state after it, to the pages as the line is played, so that a long run
// costs no more memory than a short one. A picture with the same pixels as one written before for
// the scenario is not encoded or written again; a line that moved nothing but the clock reuses the picture and the state
// before it. The state is written whole once a page and then as what changed. Everything goes to
// scratch files in the report folder (the pictures to a scratch folder, remembered by nothing else)
// that finish() puts in place at once; a report that is not finished leaves nothing behind.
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
    int orientation = 1;
    // Lines a page shows at most.
    std::size_t linesPerPage = ReportPages::kLinesPerPage;
  };

  explicit ReportRecorder(Options options);
  ~ReportRecorder() override;
  ReportRecorder(const ReportRecorder&) = delete;
  ReportRecorder& operator=(const ReportRecorder&) = delete;

  // Checks the folder before the run (made when missing, writable, nothing of a page's names in it that
  // is not a file). An earlier report in it stays whole until finish() puts this one in place. Answers
  // an error message.
  std::optional<std::string> prepare();
  // Before the run: the scenario about to be played, whose lines the pages show.
  void start(std::string_view name, std::string_view scenarioText);

  void onEvent(const Event& event) override;
  LineNeeds lineNeeds() const override { return {true, options_.scale, true}; }
  void onLine(const LineRecord& record) override;

  // Shows the run's recording at the top of the page, from a copy beside it. Answers an error message.
  std::optional<std::string> addRecording(const std::filesystem::path& file);
  // Writes the rest of the pages with the run's result and puts the report in place, then removes the
  // pages and pictures an earlier report left that this one does not use. Answers an error message,
  // also for a picture or a page that could not be written during the run; the report is then left
  // out whole.
  std::optional<std::string> finish(const ScenarioResult& result);

  std::filesystem::path page() const { return options_.folder / ReportPages::fileName(0); }

 private:
  // Writes the shown lines before `index` that are not written yet, as not played.
  void writeLinesBefore(std::size_t index, const ScenarioResult* result);
  void writeHeldLine(const ScenarioResult* result);
  void writeLine(std::size_t index, ReportLine line);
  void openPage(std::size_t page);
  void closePage(const ScenarioReport& report);
  // The report as far as a page other than the first needs it.
  ScenarioReport partialReport() const;
  std::optional<ReportPicture> keep(cairo_surface_t* picture, int line);
  void note(std::optional<std::string> error);
  // The pages and pictures of an earlier report that this one does not write over.
  std::vector<std::filesystem::path> earlierFiles() const;

  Options options_;
  std::string device_;
  std::string root_;
  int orientation_ = 1;
  std::string name_;
  std::string text_;
  std::vector<ShownLine> lines_;
  ReportPages pages_{{}};
  // The shown lines are written in order: those before this index are.
  std::size_t nextIndex_ = 0;
  std::size_t played_ = 0;
  // The last line played, written when the next one comes or at the end, when its error is known.
  std::optional<ReportLine> held_;
  std::size_t heldIndex_ = 0;
  // Events of lines not written yet, and those of no shown line.
  std::map<int, std::vector<Event>> events_;
  std::vector<Event> otherEvents_;

  StateChanges states_;
  // The page whose whole state was written; the states after it on that page are written as changes.
  std::optional<std::size_t> pageWithWholeState_;

  // The visible elements after the latest line with a state, and the page that last listed them.
  std::vector<ReportElement> elements_;
  std::optional<std::size_t> pageListingElements_;

  std::optional<std::size_t> openPage_;
  // The first page's lines, put after its summary at the end; the page after it being written.
  PendingFile firstPageLines_;
  PendingFile pageFile_;
  // Pages written whole, put in place at the end.
  std::vector<PendingFile> pendingFiles_;
  // The pictures, put in place at the end.
  ScratchFolder pictures_;

  std::vector<unsigned char> lastPixels_;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
  std::optional<ReportPicture> lastPicture_;
  // The pictures written, by the digest of their pixels.
  std::map<std::string, ReportPicture> written_;
  std::optional<PendingFile> recordingFile_;
  std::optional<ReportPicture> recording_;
  std::optional<std::string> error_;
};

}  // namespace sim
