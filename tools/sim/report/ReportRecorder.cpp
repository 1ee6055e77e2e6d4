#include "tools/sim/report/ReportRecorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <regex>

#include "tools/sim/Simulator.h"
#include "tools/sim/record/OutputFile.h"
#include "tools/sim/report/ScenarioPage.h"
#include "ui/Screen.h"

namespace sim {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string pictureName(int line) {
  char name[32];
  std::snprintf(name, sizeof name, "line-%04d.png", line);
  return name;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

std::string describeRoot(const DeviceSetup::Options& files) {
  std::string root = files.root.string();
  if (files.backup) root += ", with the favourites and address book of the backup " + files.backup->string();
  if (files.contacts) {
    root += ", with the contacts of " + files.contacts->file.string() + " (favourites: " + files.contacts->favourites + ")";
  }
  if (files.builtInLayer.empty()) root += ", bare";
  return root;
}

}  // namespace

std::optional<std::string> ReportRecorder::makeFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return "cannot make the report folder " + folder.string();
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return "cannot write in the report folder " + folder.string() + ": " + std::strerror(errno);
  }
  return std::nullopt;
}

ReportRecorder::ReportRecorder(Options options, const SessionOptions& session)
    : options_(std::move(options)), device_(session.device), root_(describeRoot(session.files)) {}

ReportRecorder::~ReportRecorder() = default;

std::optional<std::string> ReportRecorder::prepare() {
  if (auto error = makeFolder(options_.folder)) return error;
  static const std::regex ours(R"(line-\d{4,}\.png|recording\.(webp|gif))");
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(options_.folder, ec)) {
    if (entry.is_regular_file(ec) && std::regex_match(entry.path().filename().string(), ours)) {
      fs::remove(entry.path(), ec);
    }
  }
  return std::nullopt;
}

void ReportRecorder::onEvent(const Event& event) { events_[event.line].push_back(event); }

void ReportRecorder::onLineDone(const Command& command, Simulator& simulator) {
  if (command.kind == Command::Kind::Device) device_ = command.text;
  if (command.kind == Command::Kind::Contacts) root_ += ", with the contacts of " + command.text;
  ReportLine& line = played_[command.line];
  line.played = true;
  line.time = simulator.now();
  // Before the host is made there is no screen, and asking for the state would make it.
  if (!simulator.hasHost()) return;
  line.state = simulator.state().dump(2, ' ', false, json::error_handler_t::replace);
  line.picture = draw(simulator.host(), command.line);
}

std::optional<ReportPicture> ReportRecorder::draw(host::Host& host, int line) {
  const double scale = ui::Screen::main().scale() * options_.scale;
  if (!renderer_ || rendererScale_ != scale) {
    renderer_ = std::make_unique<render::Renderer>(scale);
    rendererScale_ = scale;
  }
  if (!renderer_->render(host.window(), host.now())) return std::nullopt;
  std::vector<std::uint8_t> png;
  if (cairo_surface_write_to_png_stream(renderer_->surface(), appendBytes, &png) != CAIRO_STATUS_SUCCESS) {
    if (!error_) error_ = "cannot make the picture after line " + std::to_string(line);
    return std::nullopt;
  }
  if (lastPicture_ && png == lastPng_) return lastPicture_;
  ReportPicture picture{pictureName(line), renderer_->pixelWidth(), renderer_->pixelHeight()};
  if (auto error = OutputFile::replace(options_.folder / picture.file, png)) {
    if (!error_) error_ = std::move(error);
    return std::nullopt;
  }
  lastPng_ = std::move(png);
  lastPicture_ = picture;
  return picture;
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
  std::string html = ScenarioPage::write(report);
  if (auto error = OutputFile::replace(page(), std::vector<std::uint8_t>(html.begin(), html.end()))) return error;
  return error_;
}

}  // namespace sim
