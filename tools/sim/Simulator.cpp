#include "tools/sim/Simulator.h"

#include <array>
#include <charconv>
#include <fstream>

#include "foundation/Log.h"
#include "host/ExtensionProbe.h"
#include "tools/sim/Snapshot.h"
#include "tools/sim/StateJson.h"
#include "ui/Application.h"

namespace sim {

namespace fs = std::filesystem;
using Kind = Command::Kind;

namespace {

// The shortest text that reads back as the same number.
std::string number(double value) {
  std::array<char, 32> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (ec != std::errc()) return "?";
  return std::string(buffer.data(), end);
}

}  // namespace

Simulator::Simulator(DeviceSetup& setup, Options options, std::ostream& out)
    : setup_(setup), options_(std::move(options)), out_(out) {
  foundation::Log::shared().setEcho(false);
}

Simulator::~Simulator() {
  sliders_.clear();
  host_.reset();
}

host::Host& Simulator::host() {
  if (host_) return *host_;
  host_ = std::make_unique<host::Host>(host::HostOptions{setup_.layers(), options_.device});
  printedLogLines_ = 0;
  printedURLs_ = 0;
  if (orientation_ != 1) host_->rotate(orientation_);
  return *host_;
}

std::optional<ScenarioError> Simulator::run(const std::vector<Command>& commands) {
  for (const Command& command : commands) {
    if (auto error = execute(command)) return ScenarioError{command.line, *error};
  }
  return std::nullopt;
}

std::optional<std::string> Simulator::execute(const Command& command) {
  std::optional<std::string> error;
  switch (command.kind) {
    case Kind::Device:
      if (host_ && host_->isStarted()) return "device must come before the host starts";
      sliders_.clear();
      host_.reset();
      options_.device = command.text;
      break;
    case Kind::Orientation:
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
    case Kind::TapOption:
      error = tapOption(command.number);
      break;
    case Kind::TapPoint:
      host().start();
      tapAt({command.x, command.y});
      break;
    case Kind::Scroll: {
      host().start();
      auto slider = probe::slider(host());
      if (!slider) return noSlider();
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
    case Kind::Set:
      if (!setup_.setSetting(command.text, command.value)) return "cannot write the settings file";
      break;
    case Kind::Unset:
      if (!setup_.unsetSetting(command.text)) return "cannot write the settings file";
      break;
    case Kind::SettingsNone:
      if (!setup_.removeSettings()) return "cannot remove the settings file";
      break;
    case Kind::SettingsGarbage:
      if (!setup_.garbleSettings()) return "cannot write the settings file";
      break;
    case Kind::Snapshot:
      error = snapshot(command.text);
      break;
    case Kind::State:
      error = writeState(command.text);
      break;
  }
  if (!error && options_.frames && host_ && command.kind != Kind::Wait) error = options_.frames->record(*host_);
  collectSliders();
  printEvents();
  return error;
}

std::optional<std::string> Simulator::wait(double seconds) {
  if (!options_.frames) {
    host().advance(seconds);
    return std::nullopt;
  }
  return options_.frames->advance(host(), seconds);
}

std::optional<std::string> Simulator::snapshot(const std::string& file) {
  std::error_code ec;
  fs::path path = fs::absolute(options_.outDir / file, ec).lexically_normal();
  if (ec) path = options_.outDir / file;
  if (auto error = writeSnapshot(host(), path)) return error;
  out_ << "snapshot: " << path.string() << "\n";
  return std::nullopt;
}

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
  for (const ui::ViewPtr& cell : slider->subviewList()) {
    for (const ui::ViewPtr& view : cell->subviewList()) {
      if (view->tag() != tag || !probe::respondsTo(view.get(), "getPhoneNumber")) continue;
      tapAt(probe::windowCenter(*view));
      return std::nullopt;
    }
  }
  return "no contact with tag " + std::to_string(tag) + " in the slider";
}

std::optional<std::string> Simulator::tapOption(long number) {
  host().start();
  auto slider = probe::slider(host());
  if (!slider) return noSlider();
  auto options = probe::contactOptionButtons(slider.get());
  if (number < 1 || static_cast<std::size_t>(number) > options.size()) {
    return "no option " + std::to_string(number) + " (" + std::to_string(options.size()) + " shown)";
  }
  tapAt(probe::windowCenter(*options[static_cast<std::size_t>(number - 1)]));
  return std::nullopt;
}

void Simulator::tapAt(const foundation::Point& point) {
  ui::ViewPtr hit = host().tap(point);
  std::string what = hit ? std::string(probe::className(hit.get())) + " tag " + std::to_string(hit->tag()) : "nothing";
  out_ << "tap: " << number(point.x) << " " << number(point.y) << " -> " << what << "\n";
}

std::optional<std::string> Simulator::writeState(const std::string& file) {
  std::string text = state().dump(2) + "\n";
  if (file.empty()) {
    out_ << text;
    return std::nullopt;
  }
  fs::path path = options_.outDir / file;
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  stream << text;
  stream.close();
  if (!stream) return "cannot write " + path.string();
  return std::nullopt;
}

nlohmann::json Simulator::state() {
  collectSliders();
  return StateJson::capture(host(), sliders_);
}

void Simulator::collectSliders() {
  if (!host_ || !host_->switcherController()) return;
  for (const auto& slider : probe::slidersIn(host_->switcherController()->view())) {
    bool known = false;
    for (const auto& seen : sliders_) known = known || seen == slider;
    if (!known) sliders_.push_back(slider);
  }
}

void Simulator::printEvents() {
  const auto& lines = foundation::Log::shared().lines();
  for (; printedLogLines_ < lines.size(); ++printedLogLines_) out_ << "log: " << lines[printedLogLines_].text << "\n";
  const auto& urls = ui::Application::shared().openedURLs();
  for (; printedURLs_ < urls.size(); ++printedURLs_) out_ << "open: " << urls[printedURLs_] << "\n";
  out_.flush();
}

}  // namespace sim
