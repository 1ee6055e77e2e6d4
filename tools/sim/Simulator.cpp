/*
 * Plays parsed commands against a simulated host and reports what happens to an event sink. The
 * host is made on first need, so device and contact commands can still change what it is built
 * from. After each command, execute records a frame if asked, notes new sliders, sends new log
 * lines and URLs as events and then tells the sink that the line is done. An error text returned
 * by a step ends the run, while a failed expectation is collected and ends it only when the caller
 * does not want to keep going.
 */
#include "tools/sim/Simulator.h"

#include "tools/contacts/ContactsDevice.h"
#include "tools/sim/Interruption.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionProbe.h"
#include "tools/sim/Snapshot.h"
#include "tools/sim/StateJson.h"
#include "tools/sim/check/LineChecks.h"
#include "tools/sim/check/SnapshotCheck.h"
#include "ui/Animator.h"
#include "ui/Application.h"
#include "ui/Label.h"

namespace sim {

namespace fs = std::filesystem;
using Kind = Command::Kind;
using nlohmann::json;

namespace {

// The shortest text that reads back as the same number.
std::string number(double value) {
  // The shortest form of a double needs at most 24 characters, so 32 are enough.
  std::array<char, 32> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (ec != std::errc()) return "?";
  return std::string(buffer.data(), end);
}

std::string describe(const ui::View* view) {
  if (!view) return "nothing";
  return std::string(probe::className(view)) + " tag " + std::to_string(view->tag());
}

std::string jsonQuoted(const std::string& text) { return check::shortJson(json(text)); }

// A contact of the row: its avatar button and the name shown under it.
struct RowContact {
  ui::ViewPtr button;
  std::optional<std::string> name;
};

// Walks the cells of the row and keeps those that hold a view answering getPhoneNumber; the rest
// are skipped. Within a cell the first such view is the button and the first label gives the name.
// A cell without a label still counts, with no name.
std::vector<RowContact> contactsOf(const ui::ScrollView& slider) {
  std::vector<RowContact> contacts;
  for (const ui::ViewPtr& cell : slider.subviewList()) {
    RowContact contact;
    for (const ui::ViewPtr& view : cell->subviewList()) {
      if (!contact.button && probe::respondsTo(view.get(), "getPhoneNumber")) contact.button = view;
      if (const auto* label = dynamic_cast<const ui::Label*>(view.get()); label && !contact.name) contact.name = label->text();
    }
    if (contact.button) contacts.push_back(std::move(contact));
  }
  return contacts;
}

std::string namesShown(const std::vector<RowContact>& contacts) {
  if (contacts.empty()) return "no contacts shown";
  std::string text = "contacts shown: ";
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    text += i ? ", " : "";
    text += contacts[i].name ? jsonQuoted(*contacts[i].name) : "(no name) tag " + std::to_string(contacts[i].button->tag());
  }
  return text;
}

// call, message or mail, from the action an option button sends.
std::string optionAction(const ui::Button& button) {
  for (const ui::Control::TargetAction& action : button.actions()) {
    // A string view must not be built from a null pointer, so a selector without a name is read as
    // an empty one and matches nothing.
    std::string_view name = rt::sel_getName(action.action) ? rt::sel_getName(action.action) : "";
    // Both the phone and the FaceTime action count as call, so tap option call works with either
    // button.
    if (name == "callViaPhoneNow" || name == "callViaFaceTimeNow") return "call";
    if (name == "sendMessageToContactNow") return "message";
    if (name == "sendMailToContactNow") return "mail";
  }
  return "unknown";
}

}  // namespace

Simulator::Simulator(DeviceSetup& setup, Options options, EventSink& sink)
    : setup_(setup), options_(std::move(options)), sink_(sink) {
  // Log lines go out as events through sendPendingEvents, so the log's own echo is switched off.
  foundation::Log::shared().setEcho(false);
}

Simulator::~Simulator() {
  // The list holds sliders from the host's view tree, so it is emptied before the host goes. The
  // device and contacts commands keep the same order.
  sliders_.clear();
  host_.reset();
}

// Returns the host, making it from the current device and layers if there is none. Dropping host_
// is therefore enough to have later commands use new settings.
host::Host& Simulator::host() {
  if (host_) return *host_;
  host_ = std::make_unique<host::Host>(host::HostOptions{setup_.layers(), options_.device});
  // These positions count into the log and the list of opened URLs. They start again with each
  // host: one pair marks what was sent as events, the other what expectations have looked at.
  sentLogLines_ = 0;
  sentURLs_ = 0;
  checkedLogLines_ = 0;
  checkedURLs_ = 0;
  // The orientation outlives the host: after orientation 3 and then device ipad, the new host is
  // turned to 3 when it is made.
  if (orientation_ != 1) host_->rotate(orientation_);
  return *host_;
}

// Asking for the time does not make a host; before there is one the time is 0.
double Simulator::now() const { return host_ ? host_->now() : 0; }

Simulator::Outcome Simulator::run(const std::vector<Command>& commands, bool keepGoing) {
  Outcome outcome;
  for (const Command& command : commands) {
    // Looked at between commands, so a command is not started after an interruption. The error
    // carries the line of the command that was not run.
    if (Interruption::signal()) {
      outcome.error = ScenarioError{command.line, Interruption::message()};
      break;
    }
    // Expectations do not return their failures, so the count before and after the command shows
    // whether this one failed.
    std::size_t failed = failures_.size();
    if (auto error = execute(command)) {
      outcome.error = ScenarioError{command.line, *error};
      break;
    }
    if (failures_.size() > failed && !keepGoing) break;
  }
  // The loop is left by break and not by return, so failures found before an error are handed over
  // as well. The list belongs to the simulator and grows over repeated runs.
  outcome.failures = failures_;
  return outcome;
}

std::optional<std::string> Simulator::execute(const Command& command) {
  // Set before anything else, because send and report stamp events and failures with it.
  line_ = command.line;
  std::optional<std::string> error;
  switch (command.kind) {
    case Kind::Device:
      // A host that was made but not started may still be replaced: it is dropped here, and the
      // next command that needs one makes it with the new device.
      if (host_ && host_->isStarted()) {
        error = "device must come before the host starts";
        break;
      }
      sliders_.clear();
      host_.reset();
      options_.device = command.text;
      break;
    case Kind::Contacts:
      error = makeContacts(command);
      break;
    case Kind::Orientation:
      // Stored as well as applied, so a host made later is turned the same way.
      orientation_ = static_cast<int>(command.number);
      host().rotate(orientation_);
      break;
    case Kind::Start:
      host().start();
      break;
    case Kind::Present:
      host().present();
      break;
    case Kind::Dismiss:
      host().dismiss(host::Host::DismissOrder::ControllerFirst);
      break;
    case Kind::DismissCellFirst:
      host().dismiss(host::Host::DismissOrder::CellFirst);
      break;
    case Kind::NewRoot:
      host().newRootViewController();
      break;
    case Kind::TapContact:
      error = tapContact(command.number);
      break;
    case Kind::TapContactNamed:
      error = tapContactNamed(command.text);
      break;
    case Kind::TapOption:
      error = tapOption(command.number);
      break;
    case Kind::TapOptionNamed:
      error = tapOptionNamed(command.text);
      break;
    case Kind::TapPoint:
      // Taps and scrolls start the host themselves, so a scenario can use them without a start
      // line. This means start can be called on a host that already runs.
      host().start();
      tapAt({command.x, command.y});
      break;
    case Kind::Scroll: {
      host().start();
      auto slider = probe::slider(host());
      if (!slider) {
        error = noSlider();
        break;
      }
      // Only the horizontal offset comes from the scenario; the vertical one stays as it is.
      slider->userScrollTo({command.x, slider->contentOffset().y});
      break;
    }
    case Kind::DragCard:
      host().dragCard(command.x);
      break;
    case Kind::ScrollCards:
      host().scrollCards(command.x);
      break;
    case Kind::Wait:
      error = wait(command.x);
      break;
    case Kind::WaitIdle:
      error = waitIdle();
      break;
    case Kind::Set:
      // The four settings commands act on the device setup alone and do not make a host.
      if (!setup_.setSetting(command.text, command.value)) error = "cannot write the settings file";
      break;
    case Kind::Unset:
      if (!setup_.unsetSetting(command.text)) error = "cannot write the settings file";
      break;
    case Kind::SettingsNone:
      if (!setup_.removeSettings()) error = "cannot remove the settings file";
      break;
    case Kind::SettingsGarbage:
      if (!setup_.garbleSettings()) error = "cannot write the settings file";
      break;
    case Kind::Snapshot:
      error = snapshot(command.text);
      break;
    case Kind::State:
      error = writeState(command.text);
      break;
    case Kind::ExpectOpen:
    case Kind::ExpectNoOpen: {
      // Before the host is made nothing has been opened.
      std::vector<std::string> since;
      if (host_) {
        const auto& urls = ui::Application::shared().openedURLs();
        // Only URLs opened since the last open or no-open check count, and the position moves on
        // whether the check passes or not. After two URLs, expect open sees both and a no-open
        // right after it sees none. The min keeps the start inside the list if it has become
        // shorter.
        since.assign(urls.begin() + static_cast<std::ptrdiff_t>(std::min(checkedURLs_, urls.size())), urls.end());
        checkedURLs_ = urls.size();
      }
      report(command.kind == Kind::ExpectOpen ? check::checkOpen(since, command.text) : check::checkNoOpen(since));
      break;
    }
    case Kind::ExpectLog: {
      std::vector<std::string> since;
      if (host_) {
        const auto& lines = foundation::Log::shared().lines();
        // Log checks have their own position, so checking URLs does not use up log lines, nor the
        // other way round.
        for (std::size_t i = checkedLogLines_; i < lines.size(); ++i) since.push_back(lines[i].text);
        checkedLogLines_ = lines.size();
      }
      report(check::checkLog(since, command.text));
      break;
    }
    case Kind::ExpectState:
      report(check::checkState(state(), *command.path, command.compare, command.expected));
      break;
    case Kind::ExpectSnapshot:
      error = expectSnapshot(command);
      break;
  }
  // With frames on, a wait has already recorded its frames while time passed. Recording here again
  // would draw the same moment twice.
  bool waited = command.kind == Kind::Wait || command.kind == Kind::WaitIdle;
  if (!error && options_.frames && host_ && !waited) error = options_.frames->record(*host_);
  // This order matters to the sink: it gets the line's events before the line is called done. It
  // also happens after an error, so what the command did up to then is still reported.
  collectSliders();
  sendPendingEvents();
  sink_.onLineDone(command, *this);
  return error;
}

void Simulator::send(Event::Kind kind, json fields, std::optional<double> time) {
  // Without a given time the event gets the present one. Log lines and taps pass their own,
  // because time may have moved on since.
  sink_.onEvent(Event{kind, line_, time.value_or(now()), std::move(fields)});
}

// Sends an event for passed checks too, but adds only the failed ones to the list that run
// watches.
void Simulator::report(const check::CheckResult& result) {
  send(Event::Kind::Expect,
       {{"passed", result.passed}, {"expected", result.expected}, {"got", result.got}, {"message", result.message()}});
  if (!result.passed) failures_.push_back(ScenarioError{line_, result.message()});
}

std::optional<std::string> Simulator::wait(double seconds) {
  // Without frames the host can jump the whole span at once. With them the recorder moves the
  // time, so that it can draw in between.
  if (!options_.frames) {
    host().advance(seconds);
    return std::nullopt;
  }
  return options_.frames->advance(host(), seconds);
}

// Moves time from one end of an animation or timer to the next until none is left. The limit is
// simulated time counted from now, so an endless animation or a repeating timer ends in an error.
std::optional<std::string> Simulator::waitIdle() {
  host::Host& h = host();
  const double deadline = h.now() + kIdleLimit;
  // The earlier of the next animation end and the next timer; when just one exists it is that one,
  // and empty means idle.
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
    // The next end lies beyond the limit, so stepping stops and the rest of the time is spent
    // below.
    if (*until > deadline) break;
    // Reaching an end already passed draws no frame.
    if (*until <= h.now()) {
      h.advance(0);
    } else if (auto error = wait(*until - h.now())) {
      return error;
    }
  }
  // Spends what is left up to the limit, so a failed wait has lasted its full time. Then it looks
  // once more, since the last stretch may have finished everything.
  if (h.now() < deadline) {
    if (auto error = wait(deadline - h.now())) return error;
  }
  if (!next()) return std::nullopt;
  return "wait idle: still busy after " + number(kIdleLimit) + " s (" +
         std::to_string(ui::Animator::shared().runningCount()) + " animations running, " +
         std::to_string(foundation::RunLoop::main().scheduledCount()) + " timers pending)";
}

std::optional<std::string> Simulator::snapshot(const std::string& file) {
  std::error_code ec;
  // The absolute path is meant for the event, so a reader can find the picture from any folder. If
  // it cannot be worked out, the plain joined path is used.
  fs::path path = fs::absolute(options_.outDir / file, ec).lexically_normal();
  if (ec) path = options_.outDir / file;
  // The picture is written first, so a Snapshot event is sent only after writing succeeded.
  if (auto error = writeSnapshot(host(), path)) return error;
  send(Event::Kind::Snapshot, {{"path", path.string()}});
  return std::nullopt;
}

std::optional<std::string> Simulator::expectSnapshot(const Command& command) {
  check::SnapshotCheck::Request request;
  request.name = command.text;
  // Joining with an absolute name yields that name alone, so a reference may also lie outside the
  // scenario's folder.
  request.reference = (options_.referenceDir / command.text).lexically_normal();
  // The pictures of a mismatch go under the output folder, where the reference would be under the
  // scenario's folder.
  fs::path relative = fs::path(command.text).is_absolute() ? fs::path(command.text).filename() : fs::path(command.text);
  // An absolute name would replace the output folder when joined, which is why it was cut to its
  // file name. With out and shots/a.png the stem becomes out/shots/a, and the pictures are
  // a.actual.png and a.diff.png in out/shots.
  fs::path stem = options_.outDir / relative;
  stem.replace_extension();
  request.actual = (stem.string() + ".actual.png");
  request.diff = (stem.string() + ".diff.png");
  request.maxDiffPercent = command.x;
  request.update = options_.updateSnapshots;
  host().start();
  check::SnapshotCheck::Outcome outcome = check::SnapshotCheck::run(host(), request);
  // An error here stops the run, whereas a picture that differs is a result and goes through
  // report like other expectations.
  if (outcome.error) return outcome.error;
  if (request.update) {
    std::error_code ec;
    send(Event::Kind::Snapshot, {{"path", fs::absolute(request.reference, ec).string()}});
  }
  report(outcome.result);
  return std::nullopt;
}

std::optional<std::string> Simulator::makeContacts(const Command& command) {
  if (host_ && host_->isStarted()) return "contacts must come before the host starts";
  // The host is built from the setup's layers, so one made earlier is dropped and the next is made
  // after the contacts are written.
  sliders_.clear();
  host_.reset();
  fs::path file = command.text;
  // A relative file is looked up from the reference folder, not from the folder the program was
  // started in.
  if (file.is_relative()) file = options_.referenceDir / file;
  contacts::ContactsDevice::Report report;
  bool written = contacts::ContactsDevice::write({file.string(), command.choice}, setup_.scratchRoot(), report);
  // Printed before the result is tested, so warnings show even when writing failed.
  if (options_.warnings) {
    for (const std::string& warning : report.warnings) *options_.warnings << warning << "\n";
  }
  if (!written) return "contacts: " + report.error;
  return std::nullopt;
}

// Tells two cases apart: with at least one library loaded the slider is just not there, otherwise
// the message names the missing library as well.
std::string Simulator::noSlider() {
  for (const host::LoadedLibrary& library : host().libraries()) {
    if (library.loaded) return "there is no slider";
  }
  return "there is no slider: no extension library was loaded";
}

std::optional<std::string> Simulator::tapContact(long tag) {
  host().start();
  auto slider = probe::slider(host());
  if (!slider) return noSlider();
  for (const RowContact& contact : contactsOf(*slider)) {
    if (contact.button->tag() == tag) return tapRowContact(contact.button, contact.name);
  }
  return "no contact with tag " + std::to_string(tag) + " in the slider";
}

std::optional<std::string> Simulator::tapContactNamed(const std::string& name) {
  host().start();
  auto slider = probe::slider(host());
  if (!slider) return noSlider();
  std::vector<RowContact> contacts = contactsOf(*slider);
  // These point into contacts, which must stay unchanged while they are used.
  std::vector<const RowContact*> named;
  for (const RowContact& contact : contacts) {
    // A contact without a label has no name and equals no text, not even an empty one.
    if (contact.name == name) named.push_back(&contact);
  }
  if (named.empty()) return "no contact named " + jsonQuoted(name) + " (" + namesShown(contacts) + ")";
  // Two contacts may share a name. Rather than pick one, the error lists their tags, which tap
  // contact K can use.
  if (named.size() > 1) {
    std::string tags;
    for (const RowContact* contact : named) tags += (tags.empty() ? "" : ", ") + std::to_string(contact->button->tag());
    return std::to_string(named.size()) + " contacts named " + jsonQuoted(name) + " (tags " + tags +
           "): tap one by its tag (" + namesShown(contacts) + ")";
  }
  return tapRowContact(named.front()->button, named.front()->name);
}

// A touch at the avatar's centre, which must lie in the window: a contact moved or scrolled out of
// sight is an error rather than a touch that hits nothing.
std::optional<std::string> Simulator::tapRowContact(const ui::ViewPtr& button, const std::optional<std::string>& name) {
  foundation::Point centre = probe::windowCenter(*button);
  if (!host().window().bounds().contains(centre)) {
    std::string tag = "tag " + std::to_string(button->tag());
    return "contact " + (name ? jsonQuoted(*name) + " (" + tag + ")" : tag) + " is off-screen: its centre is at " +
           number(centre.x) + " " + number(centre.y) + " (scroll first)";
  }
  tapAt(centre);
  return std::nullopt;
}

std::optional<std::string> Simulator::tapOption(long number) {
  host().start();
  auto slider = probe::slider(host());
  if (!slider) return noSlider();
  auto options = probe::contactOptionButtons(slider.get());
  // Tested before the cast, since a negative number would turn into a huge index. Option 1 is the
  // first button in the list.
  if (number < 1 || static_cast<std::size_t>(number) > options.size()) {
    return "no option " + std::to_string(number) + " (" + std::to_string(options.size()) + " shown)";
  }
  tapAt(probe::windowCenter(*options[static_cast<std::size_t>(number - 1)]));
  return std::nullopt;
}

std::optional<std::string> Simulator::tapOptionNamed(const std::string& action) {
  host().start();
  auto slider = probe::slider(host());
  if (!slider) return noSlider();
  // Options still fading out after a collapse are in the list too, at alpha 0; the newest shown wins.
  std::shared_ptr<ui::Button> chosen;
  std::string shown;
  for (const auto& option : probe::contactOptionButtons(slider.get())) {
    if (option->alpha() < 0.01 || option->superview() != slider) continue;
    std::string kind = optionAction(*option);
    shown += (shown.empty() ? "" : ", ") + kind;
    // A later match replaces an earlier one, so the last one shown in the list is tapped.
    if (kind == action) chosen = option;
  }
  if (!chosen) return "no " + action + " option shown (" + (shown.empty() ? "no options shown" : "shown: " + shown) + ")";
  tapAt(probe::windowCenter(*chosen));
  return std::nullopt;
}

void Simulator::tapAt(const foundation::Point& point) {
  host::Host& h = host();
  // Read before the touch, so both hit tests and the event share one time. The hit tests also come
  // first because the tap itself can change the views.
  const double now = h.now();
  // A view in a move started without the allow-interaction option takes no touch until the move ends;
  // say so when that is why the touch missed what it would hit on a still screen.
  ui::View* reached = h.window().hitTest(point, now);
  ui::View* aimed = h.window().hitTestIgnoringAnimations(point, now);
  json note = nullptr;
  if (aimed && aimed != reached) {
    std::optional<double> until;
    // A moving parent keeps touches from its children too, so the whole chain is searched and the
    // latest end counts. If the view is held until 1.2 and its parent until 1.5, the note says
    // t=1.50.
    for (ui::View* view = aimed; view; view = view->superview().get()) {
      auto end = ui::Animator::shared().refusesTouchesUntil(*view, now);
      if (end && (!until || *end > *until)) until = end;
    }
    if (until) {
      char time[32];
      std::snprintf(time, sizeof time, "%.2f", *until);
      note = describe(aimed) + " is moving until t=" + time;
    }
  }
  ui::ViewPtr hit = h.tap(point);
  send(Event::Kind::Tap, {{"x", point.x}, {"y", point.y}, {"hit", describe(hit.get())}, {"note", note}}, now);
}

// Without a file the state goes to the sink as an event. With one it is written as indented JSON
// and no event is sent.
std::optional<std::string> Simulator::writeState(const std::string& file) {
  if (file.empty()) {
    send(Event::Kind::State, {{"state", state()}});
    return std::nullopt;
  }
  // By default dump throws on text that is not valid UTF-8. Replacing the bad bytes keeps odd
  // names or log lines from ending the run.
  std::string text = state().dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  fs::path path = options_.outDir / file;
  std::error_code ec;
  // The error code is not read: if the folder cannot be made, the stream fails to open and the
  // test below reports it.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  stream << text;
  // Closing flushes what is still buffered, so a write that fails late is seen by the test that
  // follows.
  stream.close();
  if (!stream) return "cannot write " + path.string();
  return std::nullopt;
}

json Simulator::state() {
  // Sliders now in view are added before the capture, as the command may have brought in new ones.
  collectSliders();
  return StateJson::capture(host(), sliders_);
}

// Builds a list of the sliders seen so far, in the order they were found. One that has left the
// view tree stays in it, so the state can still cover it.
void Simulator::collectSliders() {
  if (!host_ || !host_->switcherController()) return;
  for (const auto& slider : probe::slidersIn(host_->switcherController()->view())) {
    bool known = false;
    // Compares identity, not content, so a new slider showing the same contacts is added as
    // another one.
    for (const auto& seen : sliders_) known = known || seen == slider;
    if (!known) sliders_.push_back(slider);
  }
}

void Simulator::sendPendingEvents() {
  if (!host_) return;
  const auto& lines = foundation::Log::shared().lines();
  // The position moves with each line sent, so a line goes out once even though the log keeps it.
  // New log lines come before new URLs and carry the time they were logged, while URLs get the
  // present time.
  for (; sentLogLines_ < lines.size(); ++sentLogLines_) {
    send(Event::Kind::Log, {{"text", lines[sentLogLines_].text}}, lines[sentLogLines_].time);
  }
  const auto& urls = ui::Application::shared().openedURLs();
  for (; sentURLs_ < urls.size(); ++sentURLs_) send(Event::Kind::Open, {{"url", urls[sentURLs_]}});
}

}  // namespace sim
