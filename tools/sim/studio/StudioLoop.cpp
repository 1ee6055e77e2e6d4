/*
 * Drives the studio on one thread: each pass waits for page messages or the next due moment, moves
 * the virtual clock by the real time gone by, handles the requests, then sends what changed. The
 * live screen belongs to a PlaySession that newLiveSession replaces whole, while a stepped
 * scenario is held apart in a ScenarioStepper. Remembered pixels, recorded text and a dirty flag
 * for the inspector keep unchanged data from being sent again; clearing them forces a fresh send.
 * Messages for the user gather in a stream that sendEvents empties.
 */
#include "tools/sim/studio/StudioLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "foundation/Random.h"
#include "foundation/RunLoop.h"
#include "tools/sim/runner/ScenarioFiles.h"
#include "tools/sim/session/ViewTree.h"
#include "tools/sim/support/Interruption.h"
#include "tools/sim/support/PngEncoding.h"
#include "ui/Animator.h"

namespace sim {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Bounds each wait, so that a signal and a changed scenario file are noticed even when nothing
// moves.
constexpr auto kLongestSleep = std::chrono::milliseconds(250);
// The shortest time between two inspector messages while an animation runs.
constexpr auto kInspectorInterval = std::chrono::milliseconds(150);
// Checked once per pass, so the real interval is longer at rest: with wakes 250 ms apart, the pass
// at 250 is too early and the one at 500 looks.
constexpr auto kWatchInterval = std::chrono::milliseconds(300);
// The most scenario files the page lists.
constexpr std::size_t kMostFiles = 1000;

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Nothing when the file cannot be looked at, which watchScenario treats as one more change.
std::optional<fs::file_time_type> modified(const fs::path& file) {
  std::error_code ec;
  auto time = fs::last_write_time(file, ec);
  if (ec) return std::nullopt;
  return time;
}

}  // namespace

StudioLoop::StudioLoop(const Studio::Options& options, StudioServer& server, std::ostream& out)
    : options_(options), server_(server), out_(out) {}

// The session was built on the setup, so it goes first.
StudioLoop::~StudioLoop() {
  live_.reset();
  setup_.reset();
}

// Must succeed before run, which uses the live session without checking for it. The scenario is
// opened by its bare name because its own folder is the base for names. If that fails, it is only
// reported and the studio still starts.
std::optional<std::string> StudioLoop::start() {
  if (auto error = newLiveSession(nullptr)) return error;
  if (!options_.scenario.empty()) {
    handle(studio::Open{options_.scenario.filename().string()});
  }
  return std::nullopt;
}

// A fresh device for the live screen, presented, with a writer when a scenario is to be written.
std::optional<std::string> StudioLoop::newLiveSession(std::unique_ptr<ScenarioWriter> writer) {
  // The device in use now is kept, which may differ from the one in the options after a key press.
  std::string device = live_ ? live_->device() : options_.device;
  // The old session goes before the setup it was built on is replaced.
  live_.reset();
  std::string error;
  std::unique_ptr<DeviceSetup> setup = DeviceSetup::create(options_.files, error);
  if (!setup) return error;
  setup_ = std::move(setup);
  if (options_.seed) {
    foundation::seedRandom(*options_.seed);
  } else {
    foundation::unseedRandom();
  }
  live_ = std::make_unique<PlaySession>(*setup_, device, printed_, options_.outDir, std::move(writer));
  // With no remembered pixels the next picture always counts as changed.
  shownPixels_.clear();
  inspectorDirty_ = true;
  // Time spent on the setup is not played on the new device's clock.
  lastAdvance_ = Clock::now();
  return std::nullopt;
}

void StudioLoop::run() {
  // The time between start and this call is left out of the virtual clock.
  lastAdvance_ = lastFrame_ = lastInspector_ = lastWatch_ = Clock::now();
  while (!Interruption::signal()) {
    StudioServer::Inbox inbox = server_.wait(nextWake(Clock::now()));
    if (Interruption::signal()) break;
    const Clock::time_point now = Clock::now();
    // The clock moves first, so input acts on the screen as it stands now and not as it was before
    // the wait.
    advanceClock(now);
    if (inbox.newPage) sendHello();
    // Of several steps asked for at once, only the last is shown.
    std::optional<StudioRequest> lastStep;
    bool acted = inbox.newPage;
    for (const std::string& text : inbox.messages) {
      std::string error;
      std::optional<StudioRequest> request = StudioRequestReader::read(text, error);
      if (!request) {
        // An unreadable message is answered and skipped, and the others in the inbox are still
        // handled.
        server_.sendText(json{{"type", "error"}, {"message", "studio: " + error}}.dump());
        continue;
      }
      // A step plays the scenario again from the start, so three steps queued while one was
      // playing would cost three plays for two pictures nobody sees.
      if (std::holds_alternative<studio::StepToLine>(*request) || std::holds_alternative<studio::StepToTime>(*request)) {
        lastStep = std::move(request);
        continue;
      }
      handle(*request);
      acted = true;
    }
    if (lastStep) handle(*lastStep);
    sendEvents();
    if (acted) sendWriting();
    // A frame is due when something moves, a timer fired, or the page did something.
    std::optional<double> timer = foundation::RunLoop::main().nextFireDate();
    // A changed next fire date is taken as the sign that a timer fired. One newly set or removed
    // changes it as well and merely costs a comparison of pictures.
    const bool timerFired = timer != timerBefore_;
    timerBefore_ = timer;
    const bool frameDue = now - lastFrame_ >= std::chrono::duration<double>(1 / kFramesPerSecond);
    if (acted || timerFired || (somethingMoves() && frameDue) || !inbox.messages.empty()) {
      sendScreenIfChanged(inbox.newPage);
      lastFrame_ = now;
    }
    // At rest a change is sent at once. During an animation it waits for the interval, as the
    // whole tree and state go out each time.
    if (inspectorDirty_ && (!somethingMoves() || now - lastInspector_ >= kInspectorInterval)) sendInspector();
    if (now - lastWatch_ >= kWatchInterval) {
      lastWatch_ = now;
      watchScenario();
    }
  }
  // A scenario being written ends where the session did, whole.
  if (live_ && live_->isWriting()) live_->stopWriting();
  live_.reset();
}

bool StudioLoop::somethingMoves() const { return ui::Animator::shared().runningCount() > 0; }

StudioLoop::Clock::time_point StudioLoop::nextWake(Clock::time_point now) {
  Clock::time_point latest = now + kLongestSleep;
  if (somethingMoves()) {
    auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / kFramesPerSecond));
    return std::min(latest, std::max(now, lastFrame_ + frame));
  }
  if (std::optional<double> timer = foundation::RunLoop::main().nextFireDate()) {
    double seconds = std::max(0.0, *timer - live_->hostSession().now());
    auto due = lastAdvance_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    return std::min(latest, std::max(now, due));
  }
  return latest;
}

// The virtual clock follows real time, in the steps PlaySession takes.
void StudioLoop::advanceClock(Clock::time_point now) {
  double seconds = std::chrono::duration<double>(now - lastAdvance_).count();
  lastAdvance_ = now;
  while (seconds > 0) {
    // The last step takes exactly what is left, so the remainder becomes 0 and the loop ends.
    double step = std::min(seconds, PlaySession::kLongestStep);
    live_->advance(step);
    seconds -= step;
  }
}

// Each request type needs a handle of its own. Without one, the body would convert back to a
// StudioRequest and call this function again without end.
void StudioLoop::handle(const StudioRequest& request) {
  std::visit([this](const auto& body) { handle(body); }, request);
}

void StudioLoop::handle(const studio::PointerDown& request) { live_->pointerDown({request.x, request.y}); }

void StudioLoop::handle(const studio::PointerMove& request) { live_->pointerMove({request.x, request.y}); }

void StudioLoop::handle(const studio::PointerUp& request) { live_->pointerUp({request.x, request.y}); }

void StudioLoop::handle(const studio::Key& request) {
  std::string device = live_->device();
  live_->key(request.key);
  // A key can switch the device, and the page then needs the new size and scale.
  if (live_->device() != device) sendHello();
}

void StudioLoop::handle(const studio::Record& /*request*/) {
  if (live_->isWriting()) return;
  fs::path file = options_.writeTo;
  // The file named in the options serves for the first recording only. Later ones take the first
  // free scenario-NNN in the out folder.
  if (file.empty() || writeToUsed_) {
    for (int n = 1;; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "scenario-%03d.scenario", n);
      std::error_code ec;
      if (!fs::exists(options_.outDir / name, ec)) {
        file = options_.outDir / name;
        break;
      }
    }
  }
  std::string error;
  std::unique_ptr<ScenarioWriter> writer = ScenarioWriter::create(file, error);
  if (!writer) {
    say("cannot record: " + error);
    return;
  }
  if (file == options_.writeTo) writeToUsed_ = true;
  // These lines go in before the session gets the writer, so they stand ahead of everything
  // played.
  writer->add(0, "# Played in tapdeck-sim studio; tapdeck-sim run plays it again (given the same --root or "
                 "--from-backup).");
  if (const auto& contacts = options_.files.contacts) {
    std::error_code ec;
    // An absolute path keeps the line valid when the scenario is run from another folder. If it
    // cannot be worked out, the path stays as given.
    fs::path vcard = fs::absolute(contacts->file, ec);
    writer->add(0, ScenarioWriter::contactsLine(ec ? contacts->file : vcard, contacts->favourites));
  }
  writing_ = file;
  writtenText_.clear();
  // Recording starts on a fresh device, because playing the scenario again starts on one too.
  if (auto setupError = newLiveSession(std::move(writer))) say("cannot record: " + *setupError);
  say("writing: " + file.string());
}

void StudioLoop::handle(const studio::StopRecord& /*request*/) {
  if (!live_->isWriting()) return;
  std::unique_ptr<ScenarioWriter> writer = live_->stopWriting();
  say("scenario: " + writer->file().string());
  writer.reset();
  // This goes out even if the text is unchanged, as the page must learn that writing has ended.
  sendWriting();
}

void StudioLoop::handle(const studio::Open& request) {
  const fs::path base = options_.scenario.empty() ? fs::current_path() : fs::absolute(options_.scenario).parent_path();
  const fs::path wanted = (base / request.file).lexically_normal();
  std::vector<fs::path> files = scenarioFiles();
  // Only a listed file is opened. Both sides are absolute and normalised, so "a/../b.scenario"
  // matches b.scenario, while a name that leads out of the folder matches nothing.
  if (std::find(files.begin(), files.end(), wanted) == files.end()) {
    say("studio: " + request.file + " is no scenario under " + base.string());
    return;
  }
  SessionOptions session;
  session.files = options_.files;
  session.device = options_.device;
  session.seed = options_.seed;
  session.outDir = options_.outDir;
  std::string error;
  stepper_ = ScenarioStepper::load(wanted, session, error);
  // A failed open leaves no scenario at all, unlike a failed reload in watchScenario, which keeps
  // the old one.
  if (!stepper_) {
    say(error);
    scenarioTime_.reset();
    return;
  }
  scenarioTime_ = modified(wanted);
  // A step asked for in the file before must not be repeated in this one.
  lastStep_ = nullptr;
  sendScenario();
}

void StudioLoop::handle(const studio::StepToLine& request) {
  if (!stepper_) return;
  // Noted before the play, so that a step that fails is tried again when the file changes.
  lastStep_ = {{"type", "line"}, {"line", request.line}};
  std::string error;
  std::optional<json> moment = stepper_->afterLine(request.line, error);
  if (!moment) return say("studio: " + error);
  (*moment)["line"] = request.line;
  sendMoment(*moment);
}

void StudioLoop::handle(const studio::StepToTime& request) {
  if (!stepper_) return;
  lastStep_ = {{"type", "time"}, {"seconds", request.seconds}};
  std::string error;
  std::optional<json> moment = stepper_->atTime(request.seconds, error);
  if (!moment) return say("studio: " + error);
  (*moment)["at"] = request.seconds;
  sendMoment(*moment);
}

void StudioLoop::handle(const studio::Live& /*request*/) {
  // Back on the live screen, a change of the file no longer brings up a moment.
  lastStep_ = nullptr;
  sendScreenIfChanged(true);
  inspectorDirty_ = true;
}

void StudioLoop::sendScreenIfChanged(bool force) {
  cairo_surface_t* picture = live_->drawScreen();
  if (!picture) return;
  PixelRows rows = PixelRows::of(picture);
  const std::size_t size = static_cast<std::size_t>(rows.stride) * static_cast<std::size_t>(rows.height);
  // Compares raw pixels, which spares encoding and sending a PNG when nothing on the screen
  // changed.
  const bool same = !force && shownPixels_.size() == size && std::memcmp(shownPixels_.data(), rows.data, size) == 0;
  if (same) return;
  shownPixels_.assign(rows.data, rows.data + size);
  std::optional<std::vector<std::uint8_t>> png = encodePng(rows);
  if (!png) return;
  server_.sendPicture(std::move(*png));
  // A new picture means the tree and state have probably changed too, so the inspector is due.
  inspectorDirty_ = true;
}

void StudioLoop::sendInspector() {
  inspectorDirty_ = false;
  lastInspector_ = Clock::now();
  HostSession& session = live_->hostSession();
  json message{{"type", "inspect"},
               {"time", session.now()},
               {"tree", viewTreeLines(session.host().window(), session.now())},
               {"state", session.state()}};
  server_.sendText(message.dump(-1, ' ', false, json::error_handler_t::replace));
}

void StudioLoop::sendEvents() {
  std::string text = printed_.str();
  if (text.empty()) return;
  printed_.str("");
  json lines = json::array();
  std::size_t start = 0;
  // "a\n\nb\n" gives "a", "" and "b": blank lines are kept, and the final line break adds none.
  // Each line also goes to the terminal.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    out_ << text.substr(start, end - start) << "\n";
    start = end + 1;
  }
  out_.flush();
  server_.sendText(json{{"type", "events"}, {"lines", lines}}.dump(-1, ' ', false, json::error_handler_t::replace));
}

void StudioLoop::sendWriting() {
  if (writing_.empty()) return;
  std::string text = fileText(writing_);
  bool writing = live_->isWriting();
  // While writing, only new text is sent. Once writing has ended, each call sends, and the callers
  // are few.
  if (text == writtenText_ && writing) return;
  writtenText_ = text;
  server_.sendText(json{{"type", "writing"}, {"file", writing_.string()}, {"active", writing}, {"text", text}}.dump(
      -1, ' ', false, json::error_handler_t::replace));
}

void StudioLoop::sendHello() {
  json files = json::array();
  const fs::path base = options_.scenario.empty() ? fs::current_path() : fs::absolute(options_.scenario).parent_path();
  for (const fs::path& file : scenarioFiles()) files.push_back(file.lexically_relative(base).string());
  json message{{"type", "hello"},
               {"device", live_->device()},
               {"scale", live_->scale()},
               {"width", live_->screenSize().width},
               {"height", live_->screenSize().height},
               {"files", files},
               {"out", options_.outDir.string()}};
  server_.sendText(message.dump(-1, ' ', false, json::error_handler_t::replace));
  // The page gets the scenario only after the hello.
  if (stepper_) sendScenario();
  // Cleared so that a page that has just connected gets the recording even if its text has not
  // changed.
  writtenText_.clear();
  sendWriting();
  shownPixels_.clear();
  inspectorDirty_ = true;
}

void StudioLoop::sendScenario() {
  json lines = json::array();
  for (const ScenarioStepper::Line& line : stepper_->lines()) {
    json entry{{"number", line.number}, {"text", line.text}, {"played", line.played}, {"failures", line.failures},
               {"time", line.timeAfter}};
    // The key is left out when the line had no error.
    if (line.error) entry["error"] = *line.error;
    lines.push_back(entry);
  }
  const fs::path base = options_.scenario.empty() ? fs::current_path() : fs::absolute(options_.scenario).parent_path();
  server_.sendText(json{{"type", "scenario"},
                        {"file", stepper_->file().lexically_relative(base).string()},
                        {"duration", stepper_->duration()},
                        {"lines", lines}}
                       .dump(-1, ' ', false, json::error_handler_t::replace));
}

void StudioLoop::sendMoment(nlohmann::json moment) {
  moment["type"] = "moment";
  server_.sendText(moment.dump(-1, ' ', false, json::error_handler_t::replace));
}

// A change of the scenario file on disk plays it again, and shows again the moment last asked for.
void StudioLoop::watchScenario() {
  if (!stepper_) return;
  std::optional<fs::file_time_type> time = modified(stepper_->file());
  // A deleted file has no time, which differs from the one remembered: the load fails once and
  // says so. The empty time is then remembered, so nothing more is tried until the file is back.
  if (time == scenarioTime_) return;
  scenarioTime_ = time;
  SessionOptions session;
  session.files = options_.files;
  session.device = options_.device;
  session.seed = options_.seed;
  session.outDir = options_.outDir;
  std::string error;
  fs::path file = stepper_->file();
  std::optional<ScenarioStepper> reloaded = ScenarioStepper::load(file, session, error);
  if (!reloaded) {
    say(error);
    return;
  }
  stepper_ = std::move(reloaded);
  sendScenario();
  // Null when no step was asked for since the file was opened or the page went back to the live
  // screen.
  if (lastStep_.is_object()) {
    if (lastStep_["type"] == "line") handle(studio::StepToLine{lastStep_["line"].get<int>()});
    if (lastStep_["type"] == "time") handle(studio::StepToTime{lastStep_["seconds"].get<double>()});
  }
}

// Reaches the page and the terminal with the next sendEvents. What watchScenario says comes after
// that call, so it goes out one pass later.
void StudioLoop::say(const std::string& line) { printed_ << line << "\n"; }

// The scenario files a page may open: those under the folder of the scenario given, or the working one.
std::vector<fs::path> StudioLoop::scenarioFiles() const {
  const fs::path base = options_.scenario.empty() ? fs::current_path() : fs::absolute(options_.scenario).parent_path();
  std::string error;
  auto found = ScenarioFiles::collect({base.string()}, error);
  std::vector<fs::path> files;
  // A folder that cannot be searched gives an empty list, so nothing can be opened from it.
  if (!found) return files;
  for (const ScenarioFiles::Found& file : *found) {
    if (files.size() == kMostFiles) break;
    // The same form that the Open request is brought into, since the two are compared as paths.
    files.push_back(fs::absolute(file.path).lexically_normal());
  }
  return files;
}

}  // namespace sim
