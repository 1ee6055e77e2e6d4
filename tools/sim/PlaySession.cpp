#include "tools/sim/PlaySession.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "foundation/Log.h"
#include "host/ExtensionProbe.h"
#include "ui/Application.h"

namespace sim {

using foundation::Point;
using foundation::Rect;

namespace {

std::string number(double value) {
  std::array<char, 32> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::round(value * 10) / 10);
  if (ec != std::errc()) return "?";
  return std::string(buffer.data(), end);
}

// A view's frame in the coordinates of its top ancestor (the window).
Rect windowFrame(const ui::View& view) {
  Rect frame = view.frame();
  auto parent = view.superview();
  if (!parent) return frame;
  return {parent->convertToRoot(frame.origin), frame.size};
}

}  // namespace

PlaySession::PlaySession(DeviceSetup& setup, std::string device, std::ostream& out)
    : setup_(setup), device_(std::move(device)), out_(out) {
  foundation::Log::shared().setEcho(false);
  makeHost();
}

PlaySession::~PlaySession() {
  pointer_.reset();
  host_.reset();
}

void PlaySession::makeHost() {
  int orientation = host_ ? host_->orientation() : 1;
  pointer_.reset();
  host_.reset();
  host_ = std::make_unique<host::Host>(host::HostOptions{setup_.layers(), device_});
  printedLogLines_ = 0;
  printedURLs_ = 0;
  host_->start();
  if (orientation != 1) host_->rotate(orientation);
  host_->present();
  presented_ = true;
  printEvents();
}

foundation::Size PlaySession::screenSize() const { return host_->window().bounds().size; }

std::shared_ptr<ui::ScrollView> PlaySession::slider() { return probe::slider(*host_); }

void PlaySession::pointerDown(const Point& point) {
  pointer_ = Pointer{Gesture::Pending, point, {}, nullptr};
}

void PlaySession::pointerMove(const Point& point) {
  if (!pointer_) return;
  if (pointer_->gesture == Gesture::Pending) decideGesture(point);
  double dx = point.x - pointer_->start.x;
  double dy = point.y - pointer_->start.y;
  switch (pointer_->gesture) {
    case Gesture::ScrollRow:
      pointer_->row->userScrollTo({pointer_->rowOffset.x - dx, pointer_->rowOffset.y});
      break;
    case Gesture::DragCard:
      host_->dragCard(-dy);
      break;
    case Gesture::Pending:
    case Gesture::Nothing:
      break;
  }
  printEvents();
}

void PlaySession::decideGesture(const Point& point) {
  double dx = point.x - pointer_->start.x;
  double dy = point.y - pointer_->start.y;
  if (std::hypot(dx, dy) <= kDragDistance) return;
  pointer_->gesture = Gesture::Nothing;
  if (std::fabs(dx) >= std::fabs(dy)) {
    auto row = slider();
    if (!row || !windowFrame(*row).contains(pointer_->start)) return;
    pointer_->gesture = Gesture::ScrollRow;
    pointer_->row = row;
    pointer_->rowOffset = row->contentOffset();
    return;
  }
  if (dy > 0 || !host_->scrollingController()) return;
  auto cards = host_->scrollingController()->cards();
  if (cards.size() < 2 || !windowFrame(*cards[1]).contains(pointer_->start)) return;
  pointer_->gesture = Gesture::DragCard;
}

void PlaySession::pointerUp(const Point& point) {
  if (!pointer_) return;
  pointerMove(point);
  Gesture gesture = pointer_->gesture;
  Point start = pointer_->start;
  pointer_.reset();
  if (gesture == Gesture::DragCard) host_->dragCard(0);
  if (gesture == Gesture::Pending) {
    ui::ViewPtr hit = host_->tap(start);
    std::string what = hit ? std::string(probe::className(hit.get())) + " tag " + std::to_string(hit->tag()) : "nothing";
    out_ << "tap: " << number(start.x) << " " << number(start.y) << " -> " << what << "\n";
  }
  printEvents();
}

void PlaySession::key(char key) {
  switch (key) {
    case ' ':
      pointer_.reset();
      if (presented_) {
        host_->dismiss();
      } else {
        host_->present();
      }
      presented_ = !presented_;
      break;
    case 'r':
      pointer_.reset();
      host_->rotate(host_->orientation() >= 3 ? 1 : 3);
      say(host_->orientation() >= 3 ? "orientation: landscape" : "orientation: portrait");
      break;
    case '1':
      switchDevice("iphone4");
      break;
    case '2':
      switchDevice("iphone5");
      break;
    case '3':
      switchDevice("ipad");
      break;
    case 'q':
    case kEscape:
      quit_ = true;
      break;
    default:
      break;
  }
  printEvents();
}

void PlaySession::switchDevice(const std::string& device) {
  if (device == device_) return;
  device_ = device;
  say("device: " + device);
  makeHost();
}

void PlaySession::advance(double realSeconds) {
  if (!(realSeconds > 0)) return;
  double step = std::min(realSeconds, kLongestStep);
  realTime_ += step;
  host_->advance(step);
  printEvents();
}

void PlaySession::say(const std::string& line) {
  out_ << line << "\n";
  toasts_.add(line, realTime_);
}

void PlaySession::printEvents() {
  const auto& lines = foundation::Log::shared().lines();
  for (; printedLogLines_ < lines.size(); ++printedLogLines_) say("log: " + lines[printedLogLines_].text);
  const auto& urls = ui::Application::shared().openedURLs();
  for (; printedURLs_ < urls.size(); ++printedURLs_) say("open: " + urls[printedURLs_]);
  out_.flush();
}

}  // namespace sim
