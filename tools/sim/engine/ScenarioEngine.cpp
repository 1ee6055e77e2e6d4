#include "tools/sim/engine/ScenarioEngine.h"

#include <algorithm>
#include <cstdio>

#include "foundation/RunLoop.h"
#include "host/ExtensionProbe.h"
#include "libs/contacts/ContactsDevice.h"
#include "libs/contacts/NameNormalisation.h"
#include "tools/sim/check/LineChecks.h"
#include "tools/sim/check/SnapshotCheck.h"
#include "tools/sim/engine/LabelTargets.h"
#include "tools/sim/engine/RowTargets.h"
#include "tools/sim/session/ViewTree.h"
#include "tools/sim/support/AbsolutePath.h"
#include "tools/sim/support/Interruption.h"
#include "tools/sim/support/NumberText.h"
#include "tools/sim/support/OutputFile.h"
#include "ui/Animator.h"

namespace sim {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Lines that only look at the device: checks, and the snapshot, state and tree written out.
bool onlyLooks(const Command& command) {
  return command.is<cmd::ExpectOpen>() || command.is<cmd::ExpectNoOpen>() || command.is<cmd::ExpectLog>() ||
         command.is<cmd::ExpectState>() || command.is<cmd::ExpectSnapshot>() || command.is<cmd::ExpectVisible>() ||
         command.is<cmd::ExpectFocus>() || command.is<cmd::Snapshot>() || command.is<cmd::State>() ||
         command.is<cmd::Tree>();
}

// Lines read before the scenario plays (include, param, tags): played, they do nothing.
bool onlyDeclares(const Command& command) {
  return command.is<cmd::Include>() || command.is<cmd::Param>() || command.is<cmd::Tags>();
}

std::string placeText(const Command& command) { return command.included ? command.included->text() : std::string(); }

}  // namespace

ScenarioEngine::ScenarioEngine(HostSession& session, Options options, EventSink& sink)
    : session_(session), options_(std::move(options)), sink_(sink) {}

ScenarioEngine::Outcome ScenarioEngine::run(const std::vector<Command>& commands, bool keepGoing) {
  Outcome outcome;
  keepGoing_ = keepGoing;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const Command& command = commands[i];
    if (Interruption::signal()) {
      outcome.error = ScenarioError{command.line, Interruption::message(), placeText(command)};
      break;
    }
    // The lines an include brought in share the scenario's line: its record comes after the last.
    const bool endsItsLine = i + 1 == commands.size() || commands[i + 1].line != command.line;
    std::size_t failed = failures_.size();
    if (auto error = execute(command, endsItsLine)) {
      outcome.error = ScenarioError{command.line, *error, placeText(command)};
      break;
    }
    if (failures_.size() > failed && !keepGoing) break;
  }
  outcome.failures = failures_;
  return outcome;
}

std::optional<std::string> ScenarioEngine::execute(const Command& command, bool recordEnd) {
  line_ = command.line;
  included_ = command.included;
  const bool mayMoveOnlyTheClock = waitMovesOnlyTheClock(command);
  // Once the host runs, a line that only looks leaves the screen and the state as they were (a
  // first line that looks makes the host, and with it the screen).
  const bool looksAtARunningHost = session_.hasHost() && (onlyLooks(command) || onlyDeclares(command));
  const std::size_t eventsBefore = eventsSent_;
  const double timeBefore = now();
  const std::size_t failuresBefore = failures_.size();
  Result error = std::visit([this](const auto& body) { return handle(body); }, command.body);
  // A wait draws its own frames; one that took no time is drawn as a command; a line that only
  // declares draws none.
  bool waited = command.is<cmd::Wait>() || command.is<cmd::WaitIdle>() ||
                (command.is<cmd::WaitUntil>() && now() > timeBefore) || onlyDeclares(command);
  if (!error && options_.frames && session_.hasHost() && !waited) {
    error = options_.frames->addAfterCommand(capture_.draw(session_.host()), now());
  }
  session_.collectSliders();
  sendPendingEvents();
  const bool onlyClockMoved =
      !error && (looksAtARunningHost || (mayMoveOnlyTheClock && eventsSent_ == eventsBefore));
  movedSinceRecord_ = movedSinceRecord_ || !onlyClockMoved;
  // The lines an include brought in are recorded once, after the last of them, unless one stops the run.
  const bool stops = error || (!keepGoing_ && failures_.size() > failuresBefore);
  if (recordEnd || stops) {
    publishLine(!movedSinceRecord_);
    movedSinceRecord_ = false;
  }
  return error;
}

// Nothing on the device runs but a command, a timer that fires or an animation that moves (or ends):
// a wait with none of them running or due before it ends moves only the clock.
bool ScenarioEngine::waitMovesOnlyTheClock(const Command& command) const {
  if (!session_.hasHost() || ui::Animator::shared().runningCount() > 0) return false;
  std::optional<double> timer = foundation::RunLoop::main().nextFireDate();
  if (command.is<cmd::WaitIdle>()) return !timer;
  const auto* wait = std::get_if<cmd::Wait>(&command.body);
  if (!wait) return false;
  // The clock moves in whole ticks; a timer within a tick of the end may fire.
  constexpr double kTick = 1e-6;
  return !timer || *timer > now() + wait->seconds + kTick;
}

void ScenarioEngine::publishLine(bool onlyClockMoved) {
  LineNeeds needs = sink_.lineNeeds();
  LineRecord record{line_, now(), session_.device(), options_.root, nullptr, nullptr, onlyClockMoved};
  record.orientation = session_.orientation();
  // Before the host is made there is no screen, and asking for the state would make it.
  json state;
  if (!onlyClockMoved && session_.hasHost() && needs.state) {
    state = this->state();
    record.state = &state;
  }
  if (!onlyClockMoved && session_.hasHost() && needs.pictureScale > 0) {
    record.picture = needs.pictureToLookAt ? capture_.drawToLookAt(session_.host(), needs.pictureScale)
                                           : capture_.draw(session_.host(), needs.pictureScale);
  }
  sink_.onLine(record);
}

void ScenarioEngine::send(Event::Kind kind, json fields, std::optional<double> time) {
  ++eventsSent_;
  sink_.onEvent(Event{kind, line_, time.value_or(now()), std::move(fields), included_});
}

void ScenarioEngine::sendPendingEvents() {
  for (const HostSession::LogLine& line : session_.newLogLines()) send(Event::Kind::Log, {{"text", line.text}}, line.time);
  for (const std::string& url : session_.newURLs()) send(Event::Kind::Open, {{"url", url}});
}

void ScenarioEngine::report(const check::CheckResult& result) {
  send(Event::Kind::Expect,
       {{"passed", result.passed}, {"expected", result.expected}, {"got", result.got}, {"message", result.message()}});
  if (!result.passed) failures_.push_back(ScenarioError{line_, result.message(), included_ ? included_->text() : ""});
}

void ScenarioEngine::fail(const std::string& expected, const std::string& message) {
  send(Event::Kind::Expect, {{"passed", false}, {"expected", expected}, {"got", message}, {"message", message}});
  failures_.push_back(ScenarioError{line_, message, included_ ? included_->text() : ""});
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::Device& command) {
  if (session_.isStarted()) return "device must come before the host starts";
  session_.setDevice(command.name);
  reader_.reset();
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::Contacts& command) {
  // The record names the file even when it cannot be used: the line's error says why.
  options_.root += ", with the contacts of " + command.file;
  if (session_.isStarted()) return "contacts must come before the host starts";
  session_.reset();
  reader_.reset();
  fs::path file = command.file;
  if (file.is_relative()) file = options_.referenceDir / file;
  contacts::ContactsDevice::Report report;
  bool written = contacts::ContactsDevice::write({file.string(), command.choice}, session_.setup().scratchRoot(), report);
  if (options_.warnings) {
    for (const std::string& warning : report.warnings) *options_.warnings << warning << "\n";
  }
  if (!written) return "contacts: " + report.error;
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::Orientation& command) {
  session_.rotate(command.value);
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::Start& /*command*/) {
  session_.host().start();
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::Present& /*command*/) {
  session_.host().present();
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::Dismiss& command) {
  session_.host().dismiss(command.cellFirst ? host::Host::DismissOrder::CellFirst
                                            : host::Host::DismissOrder::ControllerFirst);
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::NewRoot& /*command*/) {
  session_.host().newRootViewController();
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::TapContact& command) {
  RowTarget target = RowTargets::contactTagged(session_, command.tag);
  return target.error ? target.error : tapAt(target.point);
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::TapContactNamed& command) {
  RowTarget target = RowTargets::contactNamed(session_, command.name);
  return target.error ? target.error : tapAt(target.point);
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::TapOption& command) {
  RowTarget target = RowTargets::option(session_, command.number);
  return target.error ? target.error : tapAt(target.point);
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::TapOptionNamed& command) {
  RowTarget target = RowTargets::optionFor(session_, command.action);
  return target.error ? target.error : tapAt(target.point);
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::TapPoint& command) {
  session_.host().start();
  return tapAt({command.x, command.y});
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::Scroll& command) {
  session_.host().start();
  auto slider = probe::slider(session_.host());
  if (!slider) return RowTargets::noSlider(session_);
  slider->userScrollTo({command.offset, slider->contentOffset().y});
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::DragCard& command) {
  session_.host().dragCard(command.offset);
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::ScrollCards& command) {
  session_.host().scrollCards(command.offset);
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::Wait& command) {
  if (auto error = clockHolds("wait", command.seconds)) return error;
  return advance(command.seconds);
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::WaitIdle& /*command*/) {
  host::Host& h = session_.host();
  const double deadline = h.now() + kIdleLimit;
  auto next = [] {
    std::optional<double> animation = ui::Animator::shared().nextEnd();
    std::optional<double> timer = foundation::RunLoop::main().nextFireDate();
    if (animation && timer) return std::optional(std::min(*animation, *timer));
    return animation ? animation : timer;
  };
  // Each step reaches the next end of an animation or timer; a step that changes nothing would only
  // come from a timer rescheduling itself at the same moment forever.
  constexpr int kMaxSteps = 1'000'000;
  for (int step = 0; step < kMaxSteps; ++step) {
    if (Interruption::signal()) return Interruption::message();
    std::optional<double> until = next();
    if (!until) return std::nullopt;
    if (*until > deadline) break;
    // Reaching an end already passed draws no frame.
    if (*until <= h.now()) {
      h.advance(0);
    } else if (auto error = advance(*until - h.now())) {
      return error;
    }
  }
  if (h.now() < deadline) {
    if (auto error = advance(deadline - h.now())) return error;
  }
  if (!next()) return std::nullopt;
  return "wait idle: still busy after " + numberText(kIdleLimit) + " s (" +
         std::to_string(ui::Animator::shared().runningCount()) + " animations running, " +
         std::to_string(foundation::RunLoop::main().scheduledCount()) + " timers pending)";
}

// Moves the clock, drawing a frame after each frame interval when frames are recorded (a wait of no
// time is drawn as a command).
ScenarioEngine::Result ScenarioEngine::advance(double seconds) {
  host::Host& h = session_.host();
  FrameRecorder* frames = options_.frames;
  if (!frames) {
    h.advance(seconds);
    return std::nullopt;
  }
  if (!(seconds > 0)) {
    h.advance(seconds);
    return frames->addAfterCommand(capture_.draw(h), h.now());
  }
  std::vector<double> steps;
  if (auto error = frames->waitSteps(seconds, steps)) return error;
  const double start = h.now();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // The last step ends where the whole wait does, on the clock's own ticks.
    double step = i + 1 < steps.size() ? steps[i] : seconds - (h.now() - start);
    h.advance(step);
    if (auto error = frames->add(capture_.draw(h), h.now(), step)) return error;
  }
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::Set& command) {
  if (!session_.setup().setSetting(command.key, command.value)) return "cannot write the settings file";
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::Unset& command) {
  if (!session_.setup().unsetSetting(command.key)) return "cannot write the settings file";
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::SettingsNone& /*command*/) {
  if (!session_.setup().removeSettings()) return "cannot remove the settings file";
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::SettingsGarbage& /*command*/) {
  if (!session_.setup().garbleSettings()) return "cannot write the settings file";
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::outsideOutDir(const fs::path& file) const {
  if (!options_.onlyInsideOutDir) return std::nullopt;
  const fs::path normal = file.lexically_normal();
  const bool climbsOut = !normal.empty() && *normal.begin() == "..";
  if (!file.is_absolute() && !climbsOut) return std::nullopt;
  return "cannot write " + file.string() + ": files are written only inside " + options_.outDir.string();
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::Snapshot& command) {
  if (auto outside = outsideOutDir(command.file)) return outside;
  std::error_code ec;
  fs::path path = fs::absolute(options_.outDir / command.file, ec).lexically_normal();
  if (ec) path = options_.outDir / command.file;
  if (auto error = capture_.writeSnapshot(session_.host(), path)) return error;
  send(Event::Kind::Snapshot, {{"path", path.string()}});
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::State& command) {
  if (command.file.empty()) {
    send(Event::Kind::State, {{"state", state()}});
    return std::nullopt;
  }
  if (auto outside = outsideOutDir(command.file)) return outside;
  std::string text = state().dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  return OutputFile::replace(options_.outDir / command.file, text);
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::ExpectOpen& command) {
  report(check::checkOpen(session_.uncheckedURLs(), command.url));
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::ExpectNoOpen& /*command*/) {
  report(check::checkNoOpen(session_.uncheckedURLs()));
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::ExpectLog& command) {
  report(check::checkLog(session_.uncheckedLogLines(), command.text));
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::ExpectState& command) {
  report(check::checkState(state(), command.path, command.compare, command.expected));
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::ExpectSnapshot& command) {
  check::SnapshotCheck::Request request;
  request.name = command.file;
  request.reference = (options_.referenceDir / command.file).lexically_normal();
  // The pictures of a mismatch go under the output folder, where the reference would be under the
  // scenario's folder.
  fs::path relative = fs::path(command.file).is_absolute() ? fs::path(command.file).filename() : fs::path(command.file);
  if (auto outside = outsideOutDir(relative)) return outside;
  fs::path stem = options_.outDir / relative;
  stem.replace_extension();
  request.actual = (stem.string() + ".actual.png");
  request.diff = (stem.string() + ".diff.png");
  request.maxDiffPercent = command.maxDiffPercent;
  request.update = options_.updateSnapshots;
  if (auto aside = options_.referencesAside.find(absolutePath(request.reference)); aside != options_.referencesAside.end()) {
    request.reference = aside->second;
  }
  session_.host().start();
  check::SnapshotCheck::Outcome outcome = check::SnapshotCheck::run(capture_.draw(session_.host()), request);
  if (outcome.error) return outcome.error;
  if (request.update) {
    std::error_code ec;
    send(Event::Kind::Snapshot, {{"path", fs::absolute(request.reference, ec).string()}});
  }
  report(outcome.result);
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::TapLabel& command) {
  session_.host().start();
  LabelTargets::Target target = LabelTargets::tap(session_.host(), command.label, command.number);
  if (target.error) return target.error;
  return tapElement(command.label, *target.view, target.point);
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::ExpectVisible& command) {
  session_.host().start();
  report(LabelTargets::visibility(session_.host(), command.label, command.visible));
  return std::nullopt;
}

// The clock moves a sixtieth of a second at a time until the label shows (or no longer does), at most
// `within`. While nothing moves and no timer is due, nothing on the screen can change: the clock goes
// at once to the step at which the next timer has fired, or to the limit. Frames, when drawn, follow
// their own interval, as a wait's do.
ScenarioEngine::Result ScenarioEngine::handle(const cmd::WaitUntil& command) {
  host::Host& h = session_.host();
  h.start();
  if (auto error = clockHolds("wait until", command.within)) return error;
  foundation::RunLoop& loop = foundation::RunLoop::main();
  const std::int64_t start = loop.nowTicks();
  const std::int64_t deadline = loop.tickAfter(command.within);
  const std::int64_t step = foundation::RunLoop::ticksOf(1.0 / 60);
  WaitFrames frames{start, start};
  check::CheckResult result = LabelTargets::visibility(h, command.label, command.visible);
  while (!result.passed && loop.nowTicks() < deadline) {
    if (Interruption::signal()) return Interruption::message();
    std::int64_t next = loop.nowTicks() + step;
    if (ui::Animator::shared().runningCount() == 0) {
      std::optional<double> timer = loop.nextFireDate();
      std::int64_t due = timer ? foundation::RunLoop::ticksOf(*timer) : deadline;
      // The first step at or after it, counted from the start as the steps are.
      std::int64_t steps = (due - start + step - 1) / step;
      next = std::max(next, start + steps * step);
    }
    if (auto error = advanceTo(std::min(next, deadline), frames)) return error;
    result = LabelTargets::visibility(h, command.label, command.visible);
  }
  // The end of the wait shows, for the time since the last frame.
  if (options_.frames && loop.nowTicks() > frames.last) {
    if (auto error = options_.frames->add(capture_.draw(h), h.now(),
                                          foundation::RunLoop::secondsOf(loop.nowTicks() - frames.last))) {
      return error;
    }
  }
  result.expected += " within " + numberText(command.within) + " s";
  report(result);
  return std::nullopt;
}

// Moves the clock to `tick`, drawing a frame at each frame interval of the wait on the way.
ScenarioEngine::Result ScenarioEngine::advanceTo(std::int64_t tick, WaitFrames& frames) {
  foundation::RunLoop& loop = foundation::RunLoop::main();
  FrameRecorder* recorder = options_.frames;
  if (!recorder) {
    loop.advanceToTick(tick);
    return std::nullopt;
  }
  const std::int64_t interval = foundation::RunLoop::ticksOf(1.0 / recorder->framesPerSecond());
  const std::int64_t count = (tick - frames.start) / interval - (frames.last - frames.start) / interval;
  if (auto error = recorder->roomFor(count, foundation::RunLoop::secondsOf(tick - loop.nowTicks()))) return error;
  for (std::int64_t frame = frames.last + interval; frame <= tick; frame += interval) {
    loop.advanceToTick(frame);
    if (auto error = recorder->add(capture_.draw(session_.host()), loop.now(),
                                   foundation::RunLoop::secondsOf(frame - frames.last))) {
      return error;
    }
    frames.last = frame;
  }
  loop.advanceToTick(tick);
  return std::nullopt;
}

// The clock holds about 285 years from time 0; a wait that would take it past that is refused.
ScenarioEngine::Result ScenarioEngine::clockHolds(const std::string& what, double seconds) const {
  // A host made later starts its clock at 0.
  const std::int64_t nowTicks = session_.hasHost() ? foundation::RunLoop::main().nowTicks() : 0;
  const std::int64_t left = foundation::RunLoop::kLastTick - nowTicks;
  if (!(seconds <= foundation::RunLoop::secondsOf(left))) {
    return what + ": the virtual clock cannot go " + numberText(seconds) + " s past " + numberText(now()) +
           " s (it ends at " + numberText(foundation::RunLoop::secondsOf(foundation::RunLoop::kLastTick)) + " s)";
  }
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::Focus& command) {
  static constexpr ScreenReader::Move kMoves[] = {ScreenReader::Move::First, ScreenReader::Move::Next,
                                                  ScreenReader::Move::Previous, ScreenReader::Move::Last};
  session_.host().start();
  if (auto reached = reader_.move(session_.host(), kMoves[static_cast<int>(command.move)])) {
    send(Event::Kind::Speak, {{"text", ScreenReader::spoken(*reached)}});
  }
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::Activate& /*command*/) {
  if (!reader_.hasFocus()) return "activate: nothing is focused (focus first)";
  auto focused = reader_.focused(session_.host());
  if (!focused) return "activate: the focused element \"" + reader_.focusedLabel() + "\" is no longer visible";
  return tapElement(focused->label, *focused->view, ScreenReader::touchPoint(session_.host(), *focused));
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::ExpectFocus& command) {
  auto focused = reader_.focused(session_.host());
  check::CheckResult result;
  result.expected = "focus \"" + command.label + "\"";
  result.got = focused ? "focus \"" + focused->label + "\"" : "no focus";
  result.passed = focused && contacts::nfc(focused->label) == contacts::nfc(command.label);
  report(result);
  return std::nullopt;
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::Tree& command) {
  session_.host().start();
  std::vector<std::string> lines = viewTreeLines(session_.host().window(), now());
  if (command.file.empty()) {
    send(Event::Kind::Tree, {{"lines", lines}});
    return std::nullopt;
  }
  if (auto outside = outsideOutDir(command.file)) return outside;
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return OutputFile::replace(options_.outDir / command.file, text);
}

ScenarioEngine::Result ScenarioEngine::handle(const cmd::Include& /*command*/) { return std::nullopt; }
ScenarioEngine::Result ScenarioEngine::handle(const cmd::Param& /*command*/) { return std::nullopt; }
ScenarioEngine::Result ScenarioEngine::handle(const cmd::Tags& /*command*/) { return std::nullopt; }

// The focus is that of the element the cursor is on while it shows; none once it is gone.
json ScenarioEngine::state() {
  auto focused = reader_.focused(session_.host());
  return session_.state(focused ? std::optional<std::string>(focused->label) : std::nullopt);
}

// A touch meant for an element that would land on another view fails as an expectation does, and
// touches nothing.
ScenarioEngine::Result ScenarioEngine::tapElement(const std::string& label, const ui::View& element,
                                                  const foundation::Point& point) {
  if (auto missed = LabelTargets::missed(session_.host(), label, element, point)) {
    fail("tap \"" + label + "\" reaches it", *missed);
    return std::nullopt;
  }
  return tapAt(point);
}

ScenarioEngine::Result ScenarioEngine::tapAt(const foundation::Point& point) {
  host::Host& h = session_.host();
  const double now = h.now();
  // A view in a move started without the allow-interaction option takes no touch until the move ends;
  // say so when that is why the touch missed what it would hit on a still screen.
  ui::View* reached = h.window().hitTest(point, now);
  ui::View* aimed = h.window().hitTestIgnoringAnimations(point, now);
  json note = nullptr;
  if (aimed && aimed != reached) {
    std::optional<double> until;
    for (ui::View* view = aimed; view; view = view->superview().get()) {
      auto end = ui::Animator::shared().refusesTouchesUntil(*view, now);
      if (end && (!until || *end > *until)) until = end;
    }
    if (until) {
      char time[32];
      std::snprintf(time, sizeof time, "%.2f", *until);
      note = HostSession::describe(aimed) + " is moving until t=" + time;
    }
  }
  ui::ViewPtr hit = h.tap(point);
  send(Event::Kind::Tap, {{"x", point.x}, {"y", point.y}, {"hit", HostSession::describe(hit.get())}, {"note", note}}, now);
  return std::nullopt;
}

}  // namespace sim
