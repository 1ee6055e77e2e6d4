#include "tools/sim/play/PlaySession.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "host/ExtensionProbe.h"
#include "tools/sim/support/OutputFile.h"
#include "tools/sim/support/PngEncoding.h"
#include "ui/Screen.h"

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

// The mark of a running recording: a red dot in the top right corner.
void drawRecordingMark(cairo_surface_t* picture, double scale) {
  cairo_t* cr = cairo_create(picture);
  cairo_scale(cr, scale, scale);
  double width = cairo_image_surface_get_width(picture) / scale;
  cairo_arc(cr, width - 12, 12, 5, 0, 2 * std::numbers::pi);
  cairo_set_source_rgba(cr, 0.9, 0.1, 0.1, 0.9);
  cairo_fill(cr);
  cairo_destroy(cr);
}

std::string shown(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(file, ec);
  return (ec ? file : full.lexically_normal()).string();
}

// A view's frame in the coordinates of its top ancestor (the window).
Rect windowFrame(const ui::View& view) {
  Rect frame = view.frame();
  auto parent = view.superview();
  if (!parent) return frame;
  return {parent->convertToRoot(frame.origin), frame.size};
}

}  // namespace

PlaySession::PlaySession(DeviceSetup& setup, std::string device, std::ostream& out, std::filesystem::path saveFolder)
    : session_(setup, std::move(device)), out_(out), saveFolder_(std::move(saveFolder)) {
  makeHost();
}

PlaySession::~PlaySession() {
  if (recording_) stopRecording();
  pointer_.reset();
  session_.reset();
}

// A new host (on the session's device, in the orientation the last one had), started and presenting.
void PlaySession::makeHost() {
  pointer_.reset();
  session_.reset();
  session_.host().start();
  session_.host().present();
  presented_ = true;
  printEvents();
}

foundation::Size PlaySession::screenSize() { return session_.host().window().bounds().size; }

double PlaySession::scale() const { return ui::Screen::main().scale(); }

std::shared_ptr<ui::ScrollView> PlaySession::slider() { return probe::slider(session_.host()); }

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
      session_.host().dragCard(-dy);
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
  if (dy > 0 || !session_.host().scrollingController()) return;
  auto cards = session_.host().scrollingController()->cards();
  if (cards.size() < 2 || !windowFrame(*cards[1]).contains(pointer_->start)) return;
  pointer_->gesture = Gesture::DragCard;
}

void PlaySession::pointerUp(const Point& point) {
  if (!pointer_) return;
  pointerMove(point);
  Gesture gesture = pointer_->gesture;
  Point start = pointer_->start;
  pointer_.reset();
  if (gesture == Gesture::DragCard) session_.host().dragCard(0);
  if (gesture == Gesture::Pending) {
    ui::ViewPtr hit = session_.host().tap(start);
    out_ << "tap: " << number(start.x) << " " << number(start.y) << " -> " << HostSession::describe(hit.get()) << "\n";
  }
  printEvents();
}

void PlaySession::key(char key) {
  switch (key) {
    case ' ':
      pointer_.reset();
      if (presented_) {
        session_.host().dismiss();
      } else {
        session_.host().present();
      }
      presented_ = !presented_;
      break;
    case 'r':
      pointer_.reset();
      session_.rotate(session_.orientation() >= 3 ? 1 : 3);
      say(session_.orientation() >= 3 ? "orientation: landscape" : "orientation: portrait");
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
    case 'v':
      if (recording_) {
        stopRecording();
      } else {
        startRecording();
      }
      break;
    case 's':
      writeSnapshot();
      break;
    case 'q':
    case kEscape:
      if (recording_) stopRecording();
      quit_ = true;
      break;
    default:
      break;
  }
  printEvents();
}

void PlaySession::switchDevice(const std::string& device) {
  if (device == session_.device()) return;
  session_.setDevice(device);
  say("device: " + device);
  makeHost();
}

void PlaySession::advance(double realSeconds) {
  if (!(realSeconds > 0)) return;
  double step = std::min(realSeconds, kLongestStep);
  realTime_ += step;
  session_.host().advance(step);
  printEvents();
}

cairo_surface_t* PlaySession::draw() {
  cairo_surface_t* picture = capture_.draw(session_.host());
  if (!picture) return nullptr;
  if (recording_) {
    double now = session_.now();
    // A new device's clock starts again from nothing.
    double shownFor = std::max(0.0, now - recordedUntil_);
    recordedUntil_ = now;
    if (auto error = recording_->addFrame({picture, now, shownFor})) {
      recording_.reset();
      say("recording stopped: " + *error);
    }
  }
  toasts_.draw(picture, scale(), realTime_);
  if (recording_) drawRecordingMark(picture, scale());
  return picture;
}

void PlaySession::startRecording() {
  std::string error;
  recording_ = AnimationRecording::create("tapdeck.webp", {}, error);
  if (!recording_) {
    say("cannot record: " + error);
    return;
  }
  recordedUntil_ = session_.now();
  out_ << "recording: started (v stops it)\n";
}

void PlaySession::stopRecording() {
  std::unique_ptr<AnimationRecording> recording = std::move(recording_);
  std::vector<std::uint8_t> bytes;
  if (auto error = recording->finish(bytes)) {
    say("no recording written: " + *error);
    return;
  }
  std::string error;
  auto file = OutputFile::writeNumbered(saveFolder_, "tapdeck", ".webp", bytes, error);
  if (!file) {
    say("no recording written: " + error);
    return;
  }
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", recording->secondsStored());
  say("recording: " + shown(*file) + " (" + std::to_string(recording->framesStored()) + " frames, " + seconds + " s)");
}

void PlaySession::writeSnapshot() {
  auto bytes = encodePng(capture_.draw(session_.host()));
  if (!bytes) {
    say("no snapshot: cannot draw the screen");
    return;
  }
  std::string error;
  auto file = OutputFile::writeNumbered(saveFolder_, "tapdeck", ".png", *bytes, error);
  say(file ? "snapshot: " + shown(*file) : "no snapshot: " + error);
}

void PlaySession::say(const std::string& line) {
  out_ << line << "\n";
  toasts_.add(line, realTime_);
}

void PlaySession::printEvents() {
  for (const HostSession::LogLine& line : session_.newLogLines()) say("log: " + line.text);
  for (const std::string& url : session_.newURLs()) say("open: " + url);
  out_.flush();
}

}  // namespace sim
