#include "tools/sim/report/ReportRecorder.h"

#include <cstdio>
#include <regex>

#include "tools/sim/report/ScenarioPage.h"
#include "tools/sim/support/OutputFile.h"
#include "tools/sim/support/OutputPaths.h"
#include "tools/sim/support/PngEncoding.h"

namespace sim {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string pictureName(int line) {
  char name[32];
  std::snprintf(name, sizeof name, "line-%04d.png", line);
  return name;
}

}  // namespace

ReportRecorder::ReportRecorder(Options options)
    : options_(std::move(options)), device_(options_.device), root_(options_.root) {}

ReportRecorder::~ReportRecorder() = default;

std::optional<std::string> ReportRecorder::prepare() {
  if (auto error = OutputPaths::checkFolder(options_.folder)) return error;
  static const std::regex ours(R"(line-\d{4,}\.png|recording\.(webp|gif)|index\.html)");
  // Anything of that name that is not a file would stop the report at its end: say so now, before
  // anything is removed.
  std::error_code ec;
  std::vector<fs::path> earlier;
  for (const fs::directory_entry& entry : fs::directory_iterator(options_.folder, ec)) {
    if (!std::regex_match(entry.path().filename().string(), ours)) continue;
    if (!entry.is_regular_file(ec)) {
      return "cannot use the report folder " + options_.folder.string() + ": " + entry.path().filename().string() +
             " in it is not a file";
    }
    if (entry.path().filename() != "index.html") earlier.push_back(entry.path());
  }
  for (const fs::path& file : earlier) fs::remove(file, ec);
  return std::nullopt;
}

void ReportRecorder::onEvent(const Event& event) { events_[event.line].push_back(event); }

void ReportRecorder::onLine(const LineRecord& record) {
  device_ = record.device;
  root_ = record.root;
  ReportLine& line = played_[record.line];
  line.played = true;
  line.time = record.time;
  if (record.state) line.state = record.state->dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  if (record.picture) line.picture = keep(record.picture, record.line);
}

std::optional<ReportPicture> ReportRecorder::keep(cairo_surface_t* picture, int line) {
  auto png = encodePng(picture);
  if (!png) {
    if (!error_) error_ = "cannot make the picture after line " + std::to_string(line);
    return std::nullopt;
  }
  if (lastPicture_ && *png == lastPng_) return lastPicture_;
  ReportPicture kept{pictureName(line), cairo_image_surface_get_width(picture), cairo_image_surface_get_height(picture)};
  if (auto error = OutputFile::replace(options_.folder / kept.file, *png)) {
    if (!error_) error_ = std::move(error);
    return std::nullopt;
  }
  lastPng_ = std::move(*png);
  lastPicture_ = kept;
  return kept;
}

std::optional<std::string> ReportRecorder::addRecording(const fs::path& file) {
  fs::path copy = options_.folder / ("recording" + file.extension().string());
  std::error_code ec;
  if (!fs::equivalent(file, copy, ec)) {
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing, ec);
    if (ec) return "cannot copy the recording into the report: " + copy.string() + ": " + ec.message();
  }
  recording_ = ReportPicture{copy.filename().string(), 0, 0};
  return std::nullopt;
}

std::optional<std::string> ReportRecorder::finish(std::string_view scenarioText, const ScenarioResult& result) {
  ScenarioReport report;
  report.result = result;
  report.device = device_;
  report.root = root_;
  report.recording = recording_;
  report.indexPage = options_.indexPage;
  report.lines = ScenarioReport::linesOf(scenarioText);
  for (ReportLine& line : report.lines) {
    if (auto played = played_.find(line.number); played != played_.end()) {
      line.played = true;
      line.time = played->second.time;
      line.picture = std::move(played->second.picture);
      line.state = std::move(played->second.state);
    }
    if (auto events = events_.find(line.number); events != events_.end()) {
      line.events = std::move(events->second);
      events_.erase(events);
    }
    if (result.error && result.error->line == line.number) line.error = result.error->message;
  }
  for (auto& [number, events] : events_) {
    for (Event& event : events) report.otherEvents.push_back(std::move(event));
  }
  events_.clear();
  if (auto error = OutputFile::replace(page(), ScenarioPage::write(report))) return error;
  return error_;
}

}  // namespace sim
