/*
 * Plays a scenario in child processes and keeps what came of it. load reads and expands the file,
 * plays it once and copies each line's result, the duration and the commands' end times back from
 * the child's JSON. afterLine and atTime then go through momentOf, which plays the same commands
 * from the start on a fresh device up to a stop. Both ways share replay, and the end times of the
 * first run tell it which wait to cut short.
 */
#include "tools/sim/studio/ScenarioStepper.h"

#include <sstream>

#include <openssl/evp.h>

#include "foundation/Random.h"
#include "tools/sim/engine/ScenarioEngine.h"
#include "tools/sim/events/TextPrinter.h"
#include "tools/sim/runner/ScenarioFiles.h"
#include "tools/sim/session/DeviceSetup.h"
#include "tools/sim/session/HostSession.h"
#include "tools/sim/session/ScreenCapture.h"
#include "tools/sim/session/ViewTree.h"
#include "tools/sim/studio/ForkedWork.h"
#include "tools/sim/support/PngEncoding.h"

namespace sim {

using nlohmann::json;

namespace {

// Base64 takes four characters for every three bytes begun, so 4 bytes give 4 * ((4 + 2) / 3) = 8.
// EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
std::string base64(const std::vector<std::uint8_t>& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(std::max(written, 0)));
  return text;
}

// Prints the events as `run` does and keeps each failed expectation by its line.
class SteppingSink final : public EventSink {
 public:
  void onEvent(const Event& event) override {
    printer_.onEvent(event);
    // An expectation without a "passed" field counts as passed.
    if (event.kind == Event::Kind::Expect && !event.fields.value("passed", true)) {
      failures[event.line].push_back(event.fields.value("message", std::string()));
    }
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> printed;
    std::istringstream in(text_.str());
    for (std::string line; std::getline(in, line);) printed.push_back(line);
    return printed;
  }
  std::map<int, std::vector<std::string>> failures;

 private:
  std::ostringstream text_;
  TextPrinter printer_{text_};
};

// Lines whose play moves only the clock, and may be cut short at a moment.
bool movesTheClock(const Command& command) {
  return command.is<cmd::Wait>() || command.is<cmd::WaitIdle>() || command.is<cmd::WaitUntil>();
}

}  // namespace

std::optional<ScenarioStepper> ScenarioStepper::load(const std::filesystem::path& file, const SessionOptions& options,
                                                     std::string& error) {
  std::string reason;
  auto text = ScenarioFiles::read(file, reason);
  if (!text) {
    error = "cannot read scenario " + file.string() + ": " + reason;
    return std::nullopt;
  }
  ScenarioStepper stepper;
  stepper.file_ = file;
  stepper.scenario_ = {file.stem().string(), file.string(), *text, file.parent_path()};
  stepper.options_ = options;
  // Every expectation is checked, a failed one marked on its line, and the run goes on.
  stepper.options_.keepGoing = true;
  std::istringstream in(*text);
  int number = 0;
  // Numbers start at 1, so line n sits at index n - 1, which replay relies on when it marks lines.
  for (std::string line; std::getline(in, line);) stepper.lines_.push_back({++number, line, false, {}, std::nullopt, 0});
  ScenarioExpansion::Result parsed = ScenarioFiles::expand(stepper.scenario_, stepper.options_);
  stepper.readError_ = parsed.error;
  // After a read error no commands are kept, so the run below plays nothing and only marks the
  // line that cannot be read.
  if (!parsed.error) stepper.commands_ = std::move(parsed.commands);
  const ScenarioStepper& played = stepper;
  std::optional<std::string> answer = ForkedWork::answer(
      [&played] {
        // The child works on its own copy of the memory, so what it notes here reaches the
        // parent's lines only through the JSON.
        std::vector<Line> lines = played.lines_;
        double duration = 0;
        std::vector<double> ends;
        played.replay({}, &lines, &duration, &ends);
        json found = json::array();
        for (const Line& line : lines) {
          found.push_back({{"played", line.played}, {"failures", line.failures}, {"time", line.timeAfter},
                           {"error", line.error ? json(*line.error) : json()}});
        }
        // Bytes that are not valid UTF-8 are replaced, where a plain dump would throw and lose the
        // whole answer.
        return json{{"lines", found}, {"duration", duration}, {"ends", ends}}.dump(-1, ' ', false,
                                                                                   json::error_handler_t::replace);
      },
      error);
  if (!answer) {
    error = file.string() + ": " + error;
    return std::nullopt;
  }
  json run = json::parse(*answer, nullptr, false);
  // Parsing without exceptions gives a discarded value for broken text. The counts must match
  // because entries are paired with lines by index below.
  if (run.is_discarded() || run["lines"].size() != stepper.lines_.size()) {
    error = file.string() + ": the process that played it gave no answer";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < stepper.lines_.size(); ++i) {
    Line& line = stepper.lines_[i];
    const json& entry = run["lines"][i];
    line.played = entry["played"].get<bool>();
    line.failures = entry["failures"].get<std::vector<std::string>>();
    line.timeAfter = entry["time"].get<double>();
    if (entry["error"].is_string()) line.error = entry["error"].get<std::string>();
  }
  stepper.duration_ = run["duration"].get<double>();
  stepper.commandEnds_ = run["ends"].get<std::vector<double>>();
  return stepper;
}

std::optional<json> ScenarioStepper::afterLine(int line, std::string& error) const {
  return momentOf({line, std::nullopt}, error);
}

std::optional<json> ScenarioStepper::atTime(double seconds, std::string& error) const {
  // -1 turns the line stop off, since 0 already means before the first line.
  return momentOf({-1, seconds}, error);
}

std::optional<json> ScenarioStepper::momentOf(const Stop& stop, std::string& error) const {
  std::optional<std::string> answer = ForkedWork::answer(
      [this, &stop] {
        Moment moment = replay(stop, nullptr, nullptr, nullptr);
        json message{{"time", moment.time}, {"tree", moment.tree}, {"state", moment.state}, {"events", moment.events}};
        // An empty string tells the page there is no picture, rather than a data URL with nothing
        // in it.
        message["png"] = moment.png.empty() ? std::string() : "data:image/png;base64," + base64(moment.png);
        return message.dump(-1, ' ', false, json::error_handler_t::replace);
      },
      error);
  if (!answer) return std::nullopt;
  json moment = json::parse(*answer, nullptr, false);
  if (moment.is_discarded()) {
    error = "the process that played the scenario gave no answer";
    return std::nullopt;
  }
  return moment;
}

ScenarioStepper::Moment ScenarioStepper::replay(const Stop& stop, std::vector<Line>* lines, double* duration,
                                                std::vector<double>* commandEnds) const {
  Moment moment;
  std::string setupError;
  auto setup = DeviceSetup::create(options_.files, setupError);
  if (!setup) {
    moment.events.push_back("tapdeck-sim: " + setupError);
    return moment;
  }
  // The seed is set again for each play, so a replay with a seed starts from the same random state
  // as the first run.
  if (options_.seed) {
    foundation::seedRandom(*options_.seed);
  } else {
    foundation::unseedRandom();
  }
  HostSession session(*setup, options_.device, options_.orientation);
  SteppingSink sink;
  ScenarioEngine::Options engineOptions;
  engineOptions.outDir = options_.outDir;
  engineOptions.referenceDir = scenario_.folder;
  engineOptions.root = DeviceSetup::describe(options_.files);
  // What a page asks for writes nowhere but the studio's out folder.
  engineOptions.onlyInsideOutDir = true;
  ScenarioEngine engine(session, engineOptions, sink);
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    const Command& command = commands_[i];
    // Every command of the line asked for is still played, and the first one of a later line stops
    // the run. With 0, commands numbered from 1 are all left out.
    if (stop.afterLine >= 0 && command.line > stop.afterLine) break;
    // A command that would begin exactly at the moment is not played any more, so at 0 seconds
    // nothing has happened yet.
    if (stop.atTime && engine.now() >= *stop.atTime) break;
    // One line can stand for several commands, and only the last of them ends it.
    const bool endsItsLine = i + 1 == commands_.size() || commands_[i + 1].line != command.line;
    std::optional<std::string> error;
    // The command during which the moment falls: a wait of the time up to it in its place (what a
    // wait does to the device is only to move the clock).
    if (stop.atTime && i < commandEnds_.size() && commandEnds_[i] > *stop.atTime && movesTheClock(command)) {
      error = engine.execute({command.line, cmd::Wait{*stop.atTime - engine.now()}, command.included}, true);
      // The moment is reached. A failed wait goes on to the error handling below instead.
      if (!error) break;
    } else {
      error = engine.execute(command, endsItsLine);
    }
    // Noted for a failing command too, so that index i here is index i in commands_. The list is
    // shorter than commands_ when the run ends early, hence the check of its size above.
    if (commandEnds) commandEnds->push_back(engine.now());
    if (lines && command.line >= 1 && static_cast<std::size_t>(command.line) <= lines->size()) {
      Line& line = (*lines)[command.line - 1];
      line.played = true;
      line.timeAfter = engine.now();
      if (error) line.error = *error;
    }
    if (error) break;
  }
  if (lines) {
    // The sink knows failures by line number only, so they are put on their lines once the run is
    // over.
    for (auto& [number, messages] : sink.failures) {
      if (number >= 1 && static_cast<std::size_t>(number) <= lines->size()) (*lines)[number - 1].failures = messages;
    }
    if (readError_ && readError_->line >= 1 && static_cast<std::size_t>(readError_->line) <= lines->size()) {
      (*lines)[readError_->line - 1].error = readError_->message;
    }
  }
  if (duration) *duration = engine.now();
  moment.time = engine.now();
  moment.events = sink.lines();
  // Until a command has made the host there is no screen, and the moment carries just its time and
  // events.
  if (session.hasHost()) {
    ScreenCapture capture;
    if (auto png = encodePng(capture.draw(session.host()))) moment.png = std::move(*png);
    moment.tree = viewTreeLines(session.host().window(), session.host().now());
    moment.state = session.state();
  }
  return moment;
}

}  // namespace sim
