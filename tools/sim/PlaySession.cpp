/*
 * Runs an interactive session on one host at a time, turning pointer and key input into host calls
 * and reporting what follows. A press stays undecided until it moves far enough to be a scroll or
 * a card drag, or is lifted as a tap. The caller moves time with advance and fetches pictures with
 * draw, which also feeds a running recording. Messages pass through say to both the output stream
 * and the toasts, and printEvents picks up new log lines and opened URLs after each input or time
 * step. Switching devices replaces the host but leaves a recording running.
 */
#include "tools/sim/PlaySession.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "foundation/Log.h"
#include "host/ExtensionProbe.h"
#include "tools/sim/record/OutputFile.h"
#include "ui/Application.h"

namespace sim {

using foundation::Point;
using foundation::Rect;

namespace {

// Rounds to one decimal and prints the shortest form: 12.34 gives "12.3" and 100 gives "100".
std::string number(double value) {
  std::array<char, 32> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::round(value * 10) / 10);
  if (ec != std::errc()) return "?";
  return std::string(buffer.data(), end);
}

// The mark of a running recording: a red dot in the top right corner.
void drawRecordingMark(cairo_surface_t* picture, double scale) {
  // Scaling the context lets the mark be placed in points: a picture 640 pixels wide at scale 2 is
  // 320 points wide, so the dot's centre is at x = 308.
  cairo_t* cr = cairo_create(picture);
  cairo_scale(cr, scale, scale);
  double width = cairo_image_surface_get_width(picture) / scale;
  cairo_arc(cr, width - 12, 12, 5, 0, 2 * std::numbers::pi);
  cairo_set_source_rgba(cr, 0.9, 0.1, 0.1, 0.9);
  cairo_fill(cr);
  cairo_destroy(cr);
}

// Makes the path absolute and tidy for messages, or leaves it as given when that fails.
std::string shown(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(file, ec);
  return (ec ? file : full.lexically_normal()).string();
}

// Cairo hands over the PNG in pieces, so each call appends to the vector behind closure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// A view's frame in the coordinates of its top ancestor (the window).
Rect windowFrame(const ui::View& view) {
  // A frame is in its superview's coordinates, so the superview converts the origin; a view
  // without one is already at the top.
  Rect frame = view.frame();
  auto parent = view.superview();
  if (!parent) return frame;
  return {parent->convertToRoot(frame.origin), frame.size};
}

}  // namespace

PlaySession::PlaySession(DeviceSetup& setup, std::string device, std::ostream& out, std::filesystem::path saveFolder)
    : setup_(setup), device_(std::move(device)), out_(out), saveFolder_(std::move(saveFolder)) {
  foundation::Log::shared().setEcho(false);
  makeHost();
}

PlaySession::~PlaySession() {
  // A running recording is saved first, while the stream and the toasts can still report it. The
  // pointer may hold a row of the host's views, so it is let go before the host.
  if (recording_) stopRecording();
  pointer_.reset();
  host_.reset();
}

void PlaySession::makeHost() {
  // Read before the old host goes, so that a device switch keeps the orientation.
  int orientation = host_ ? host_->orientation() : 1;
  pointer_.reset();
  host_.reset();
  host_ = std::make_unique<host::Host>(host::HostOptions{setup_.layers(), device_});
  // The counts go back to zero with the new host, so printEvents reads both lists from their
  // start.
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
  // Nothing reaches the host yet; a tap is sent only when the pointer is lifted.
  pointer_ = Pointer{Gesture::Pending, point, {}, nullptr};
}

void PlaySession::pointerMove(const Point& point) {
  // A key can drop the pointer while the button is still down; the moves and the lift that follow
  // are then ignored.
  if (!pointer_) return;
  if (pointer_->gesture == Gesture::Pending) decideGesture(point);
  double dx = point.x - pointer_->start.x;
  double dy = point.y - pointer_->start.y;
  switch (pointer_->gesture) {
    case Gesture::ScrollRow:
      // Distances run from the start of the press, not from the last move, so the offset is set
      // outright: from offset 50, a move 30 points to the left gives 80.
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
  // A distance of exactly 8 is still a tap, while 6 across and 6 down, about 8.5, is a drag.
  if (std::hypot(dx, dy) <= kDragDistance) return;
  // Set before the checks below, so a drag that finds no target stays a drag of nothing and cannot
  // become a tap again.
  pointer_->gesture = Gesture::Nothing;
  // A tie between the two directions counts as horizontal. The row must lie under the start of the
  // press, not under the current point.
  if (std::fabs(dx) >= std::fabs(dy)) {
    auto row = slider();
    if (!row || !windowFrame(*row).contains(pointer_->start)) return;
    pointer_->gesture = Gesture::ScrollRow;
    pointer_->row = row;
    pointer_->rowOffset = row->contentOffset();
    return;
  }
  // A card drag starts only upwards, and only on the second card in the list.
  if (dy > 0 || !host_->scrollingController()) return;
  auto cards = host_->scrollingController()->cards();
  if (cards.size() < 2 || !windowFrame(*cards[1]).contains(pointer_->start)) return;
  pointer_->gesture = Gesture::DragCard;
}

void PlaySession::pointerUp(const Point& point) {
  if (!pointer_) return;
  // The lift counts as a last move, so a pointer that jumped far without moves in between is still
  // a drag.
  pointerMove(point);
  Gesture gesture = pointer_->gesture;
  Point start = pointer_->start;
  pointer_.reset();
  // Ends the drag by putting the card's drag distance back to zero.
  if (gesture == Gesture::DragCard) host_->dragCard(0);
  if (gesture == Gesture::Pending) {
    // The tap lands where the press began, so a small slip before lifting does not shift it.
    ui::ViewPtr hit = host_->tap(start);
    std::string what = hit ? std::string(probe::className(hit.get())) + " tag " + std::to_string(hit->tag()) : "nothing";
    out_ << "tap: " << number(start.x) << " " << number(start.y) << " -> " << what << "\n";
  }
  printEvents();
}

void PlaySession::key(char key) {
  switch (key) {
    case ' ':
      // A press in progress is dropped, since it was aimed at the screen as it was before the
      // change.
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
      // Saved before quitting, so the file's name is still reported.
      if (recording_) stopRecording();
      quit_ = true;
      break;
    default:
      break;
  }
  printEvents();
}

void PlaySession::switchDevice(const std::string& device) {
  // Choosing the current device again does nothing, so its host keeps its state.
  if (device == device_) return;
  device_ = device;
  say("device: " + device);
  makeHost();
}

void PlaySession::advance(double realSeconds) {
  if (!(realSeconds > 0)) return;
  // After a gap of 3 s both clocks move by only 0.25 s. The negated test above also turns away
  // NaN.
  double step = std::min(realSeconds, kLongestStep);
  realTime_ += step;
  host_->advance(step);
  printEvents();
}

cairo_surface_t* PlaySession::draw() {
  if (!renderer_.render(host_->window(), host_->now())) return nullptr;
  if (recording_) {
    double now = host_->now();
    // A new device's clock starts again from nothing.
    double shownFor = std::max(0.0, now - recordedUntil_);
    recordedUntil_ = now;
    // The frame is handed over before the toasts and the red mark are painted on the same surface,
    // so the recording holds neither. If it cannot be kept, the recording is dropped without a
    // file.
    if (auto error = recording_->addFrame({renderer_.surface(), now, shownFor})) {
      recording_.reset();
      say("recording stopped: " + *error);
    }
  }
  toasts_.draw(renderer_.surface(), renderer_.scale(), realTime_);
  if (recording_) drawRecordingMark(renderer_.surface(), renderer_.scale());
  return renderer_.surface();
}

void PlaySession::startRecording() {
  std::string error;
  recording_ = AnimationRecording::create("tapdeck.webp", {}, error);
  if (!recording_) {
    say("cannot record: " + error);
    return;
  }
  // The first frame's time is counted from here, not from an earlier recording.
  recordedUntil_ = host_->now();
  out_ << "recording: started (v stops it)\n";
}

void PlaySession::stopRecording() {
  // Moved out first, so that no recording is left running whichever way this ends. The caller must
  // have checked that there is one.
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
  std::vector<std::uint8_t> bytes;
  // Renders afresh, so the toasts and the mark that draw adds are not in the snapshot.
  if (!renderer_.render(host_->window(), host_->now()) ||
      cairo_surface_write_to_png_stream(renderer_.surface(), appendBytes, &bytes) != CAIRO_STATUS_SUCCESS) {
    say("no snapshot: cannot draw the screen");
    return;
  }
  std::string error;
  auto file = OutputFile::writeNumbered(saveFolder_, "tapdeck", ".png", bytes, error);
  say(file ? "snapshot: " + shown(*file) : "no snapshot: " + error);
}

void PlaySession::say(const std::string& line) {
  out_ << line << "\n";
  toasts_.add(line, realTime_);
}

void PlaySession::printEvents() {
  // The counts persist between calls, so each line and URL is reported once.
  const auto& lines = foundation::Log::shared().lines();
  for (; printedLogLines_ < lines.size(); ++printedLogLines_) say("log: " + lines[printedLogLines_].text);
  const auto& urls = ui::Application::shared().openedURLs();
  for (; printedURLs_ < urls.size(); ++printedURLs_) say("open: " + urls[printedURLs_]);
  out_.flush();
}

}  // namespace sim
