/*
 * Turns pointer events, keys and elapsed real time into calls on the host held by session_, and
 * reports the results as output lines, toasts, pictures and scenario lines. A press lives in
 * pointer_ from pointerDown() to pointerUp(): it starts as Pending, and movement settles it once
 * as a row scroll, a card drag or nothing. Scenario lines go through writeAt(), and a drag's line
 * is held back until a check, an interrupting key or the release needs it. An action's line has to
 * be written before printEvents() runs, because that adds the check for each URL the action
 * opened.
 */
#include "tools/sim/play/PlaySession.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>

#include "host/ExtensionProbe.h"
#include "tools/sim/engine/LabelTargets.h"
#include "tools/sim/play/ElementMarks.h"
#include "tools/sim/session/ScreenReader.h"
#include "tools/sim/support/NumberText.h"
#include "tools/sim/support/OutputFile.h"
#include "tools/sim/support/PngEncoding.h"
#include "ui/Screen.h"

namespace sim {

using foundation::Point;
using foundation::Rect;

namespace {

// Rounds to one decimal and prints the shortest form, so 12.34 becomes 12.3 and 12.0 becomes 12.
// Used for messages; the scenario gets the unrounded point.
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

// The absolute path for messages, with "." and ".." folded away by text alone; the path as given
// when the current folder cannot be read.
std::string shown(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(file, ec);
  return (ec ? file : full.lexically_normal()).string();
}

// A view's frame in the coordinates of its top ancestor (the window).
Rect windowFrame(const ui::View& view) {
  // The frame's origin is in the parent's coordinates, so the parent converts it, not the view
  // itself. The size is taken over unchanged.
  Rect frame = view.frame();
  auto parent = view.superview();
  if (!parent) return frame;
  return {parent->convertToRoot(frame.origin), frame.size};
}

}  // namespace

PlaySession::PlaySession(DeviceSetup& setup, std::string device, std::ostream& out, std::filesystem::path saveFolder,
                         std::unique_ptr<ScenarioWriter> writer)
    : session_(setup, std::move(device)), out_(out), saveFolder_(std::move(saveFolder)), writer_(std::move(writer)) {
  // The state the window starts in: the device, in portrait, presented (`run` presents only when told).
  write("device " + session_.device());
  // Both opening lines go in before makeHost(), so a URL opened while the host starts is checked
  // after "present".
  write("present");
  makeHost();
}

PlaySession::~PlaySession() {
  // Finishing the recording still needs the output stream, the toasts and the save folder, so it
  // comes before anything is torn down.
  if (recording_) stopRecording();
  pointer_.reset();
  session_.reset();
}

// A new host (on the session's device, in the orientation the last one had), started and presenting.
void PlaySession::makeHost() {
  // A press may hold the old host's row through its shared pointer, so it is let go before that
  // host is. No drag line is lost here: a device switch is refused while a scenario is being
  // written.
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

// A pointer is only known to the nearest pixel: the numbers the session plays (and writes) are the
// shortest within half a screen pixel of what it is given, not 499.55555555555554.
double PlaySession::plain(double value) const { return shortestWithin(value, 0.5 / scale()); }

Point PlaySession::plain(const Point& point) const { return {plain(point.x), plain(point.y)}; }

void PlaySession::pointerDown(const Point& given) {
  Point point = plain(given);
  hover_ = point;
  // Replaces any earlier press. The host hears nothing yet, since a tap is played at the release
  // and a drag once it is recognised.
  pointer_ = Pointer{Gesture::Pending, point, {}, nullptr};
}

void PlaySession::pointerHover(std::optional<Point> point) { hover_ = point; }

void PlaySession::pointerMove(const Point& given) {
  Point point = plain(given);
  hover_ = point;
  if (!pointer_) return;
  // Can settle the gesture on this very event, in which case the switch below already applies the
  // whole distance moved so far.
  if (pointer_->gesture == Gesture::Pending) decideGesture(point);
  double dx = point.x - pointer_->start.x;
  double dy = point.y - pointer_->start.y;
  switch (pointer_->gesture) {
    case Gesture::ScrollRow: {
      double before = pointer_->row->contentOffset().x;
      // dx is measured from the press, not from the last event, so roundings do not add up. With
      // the row at 100 and the press at x 200, a pointer at 150 gives dx = -50 and asks for offset
      // 150.
      pointer_->row->userScrollTo({plain(pointer_->rowOffset.x - dx), pointer_->rowOffset.y});
      // Compares the offset read back from the row, not the one asked for, so a request that
      // leaves the row where it was does not count as movement.
      if (pointer_->row->contentOffset().x != before) pointer_->movedAt = session_.now();
      break;
    }
    case Gesture::DragCard: {
      // y grows downwards, so 30 points up gives a card offset of 30; going back below the
      // starting point makes it negative.
      double offset = plain(-dy);
      if (offset != pointer_->cardOffset) pointer_->movedAt = session_.now();
      pointer_->cardOffset = offset;
      session_.host().dragCard(offset);
      break;
    }
    case Gesture::Pending:
    case Gesture::Nothing:
      break;
  }
  printEvents();
}

void PlaySession::decideGesture(const Point& point) {
  double dx = point.x - pointer_->start.x;
  double dy = point.y - pointer_->start.y;
  // Exactly 8 points is still a touch: a move of (6, 5) is about 7.8 and stays Pending, (6, 6) is
  // about 8.5 and is settled.
  if (std::hypot(dx, dy) <= kDragDistance) return;
  // Set first, so that each early return below leaves the press without effect until it is lifted.
  // It never becomes Pending again, so coming back to the start does not make it a tap.
  pointer_->gesture = Gesture::Nothing;
  // An exact diagonal counts as horizontal. Both directions test where the press began, not where
  // the pointer is now.
  if (std::fabs(dx) >= std::fabs(dy)) {
    auto row = slider();
    if (!row || !windowFrame(*row).contains(pointer_->start)) return;
    pointer_->gesture = Gesture::ScrollRow;
    pointer_->row = row;
    pointer_->rowOffset = row->contentOffset();
    // Starting from the row's present offset means that a drag which never moves the row writes no
    // scroll line. A card needs no such step, as both its offsets start at 0.
    pointer_->writtenOffset = row->contentOffset().x;
    return;
  }
  if (dy > 0 || !session_.host().scrollingController()) return;
  auto cards = session_.host().scrollingController()->cards();
  // The card at index 1 is the one that can be dragged, so a shorter list has nothing to drag.
  if (cards.size() < 2 || !windowFrame(*cards[1]).contains(pointer_->start)) return;
  pointer_->gesture = Gesture::DragCard;
}

void PlaySession::pointerUp(const Point& point) {
  if (!pointer_) return;
  // The release position counts as a last move, so a quick flick with no move event in between
  // still becomes a drag.
  pointerMove(point);
  // Reads pointer_, so it has to come before the reset below.
  writeGestureEnd(true);
  Gesture gesture = pointer_->gesture;
  Point start = pointer_->start;
  pointer_.reset();
  if (gesture == Gesture::DragCard) session_.host().dragCard(0);
  if (gesture == Gesture::Pending) {
    // The line is worked out before the tap is played, because the tap may change the views and
    // labels it is chosen from.
    if (writer_) write(tapLine(start));
    ui::ViewPtr hit = session_.host().tap(start);
    out_ << "tap: " << number(start.x) << " " << number(start.y) << " -> " << HostSession::describe(hit.get()) << "\n";
  }
  printEvents();
}

// The line of a drag in progress, when it moved the row or the card since its last line: where it has
// it now, at the moment it got there.
void PlaySession::writeGestureSoFar() {
  if (!writer_ || !pointer_) return;
  switch (pointer_->gesture) {
    case Gesture::ScrollRow: {
      // Moves since the last line are folded into one. If the row last moved at 2.0 s and a check
      // is asked for at 3.0 s, the line is put at 2.0 s and the rest is waiting time.
      double offset = pointer_->row->contentOffset().x;
      if (offset == pointer_->writtenOffset) return;
      writeAt(pointer_->movedAt, ScenarioWriter::scrollLine(offset));
      pointer_->writtenOffset = offset;
      break;
    }
    case Gesture::DragCard:
      if (pointer_->cardOffset == pointer_->writtenOffset) return;
      writeAt(pointer_->movedAt, ScenarioWriter::dragCardLine(pointer_->cardOffset));
      pointer_->writtenOffset = pointer_->cardOffset;
      break;
    case Gesture::Pending:
    case Gesture::Nothing:
      break;
  }
}

// The written line of a drag that ends (or is cut short by a key): where it left the row or the card.
// A released card goes back to its place.
void PlaySession::writeGestureEnd(bool released) {
  if (!writer_ || !pointer_) return;
  writeGestureSoFar();
  // Without a release no return to 0 is written, which matches dropPointer(): it does not send the
  // host one either.
  if (pointer_->gesture == Gesture::DragCard && released) write(ScenarioWriter::dragCardLine(0));
}

void PlaySession::dropPointer() {
  writeGestureEnd(false);
  pointer_.reset();
}

void PlaySession::key(char key) {
  switch (key) {
    case ' ':
      // Ends a drag in progress first, so that its line stands before the one for this key.
      dropPointer();
      if (presented_) {
        write("dismiss");
        session_.host().dismiss();
      } else {
        write("present");
        session_.host().present();
      }
      presented_ = !presented_;
      break;
    case 'r':
      dropPointer();
      // Toggles between 1 and 3, with any value from 3 up counting as landscape. The line is
      // written afterwards because it names the new orientation.
      session_.rotate(session_.orientation() >= 3 ? 1 : 3);
      write(ScenarioWriter::orientationLine(session_.orientation()));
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
    case 'e':
      writeExpectSnapshot();
      break;
    case 't':
      writeExpectVisible();
      break;
    case 'i':
      outlines_ = !outlines_;
      break;
    case 'q':
    case kEscape:
      if (recording_) stopRecording();
      // The time played since the last action, so that the scenario ends where the window did.
      if (writer_ && !quit_ && writer_->catchUp(session_.now())) say("scenario: " + shown(writer_->file()));
      // Asks the caller's loop to stop. It also keeps a second quit from announcing the scenario
      // again.
      quit_ = true;
      break;
    default:
      break;
  }
  printEvents();
}

void PlaySession::switchDevice(const std::string& device) {
  if (device == session_.device()) return;
  if (writer_) {
    say("no device switch while writing a scenario (its device is set before it starts)");
    return;
  }
  // The device has to be set before makeHost(), which builds the new host from it. A running
  // recording carries on across the switch.
  session_.setDevice(device);
  say("device: " + device);
  makeHost();
}

void PlaySession::advance(double realSeconds) {
  // Written this way round so that NaN is turned away along with zero and negative times.
  if (!(realSeconds > 0)) return;
  // What exceeds the limit is dropped, not caught up later, and toasts do not age by it either.
  double step = std::min(realSeconds, kLongestStep);
  realTime_ += step;
  unspent_ += step;
  // The fraction is carried over: steps of 16.7 ms move the clock by 16 ms, leaving 0.7, and then
  // by 17 ms, leaving 0.4.
  double milliseconds = std::floor(unspent_ * 1000);
  if (milliseconds >= 1) {
    unspent_ -= milliseconds / 1000;
    session_.host().advance(milliseconds / 1000);
  }
  printEvents();
}

cairo_surface_t* PlaySession::draw() {
  cairo_surface_t* picture = capture_.draw(session_.host());
  if (!picture) return nullptr;
  // The frame has to be added before the marks below, which are drawn onto the same surface. When
  // adding fails, the recording is discarded and no file is written.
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
  if (outlines_) ElementMarks::drawOutlines(picture, scale(), ScreenReader::visibleElements(session_.host()));
  // Needed before the toasts are drawn, so that they can leave room for the bar.
  std::optional<std::string> label = pointerLabel();
  toasts_.draw(picture, scale(), realTime_, label ? ElementMarks::kBarHeight : 0);
  if (label) ElementMarks::drawBar(picture, scale(), *label);
  if (recording_) drawRecordingMark(picture, scale());
  return picture;
}

cairo_surface_t* PlaySession::drawScreen() { return capture_.draw(session_.host()); }

std::unique_ptr<ScenarioWriter> PlaySession::stopWriting() {
  if (!writer_) return nullptr;
  // The drag's last line needs the writer, so this comes before the writer is handed over. The
  // move leaves writer_ null, and later write() calls then do nothing.
  dropPointer();
  writer_->catchUp(session_.now());
  return std::move(writer_);
}

void PlaySession::startRecording() {
  std::string error;
  recording_ = AnimationRecording::create("tapdeck.webp", {}, error);
  if (!recording_) {
    say("cannot record: " + error);
    return;
  }
  // Makes the first frame's duration count from the start of the recording.
  recordedUntil_ = session_.now();
  out_ << "recording: started (v stops it)\n";
}

void PlaySession::stopRecording() {
  // Expects a running recording. Taking it out of the member first means that isRecording() is
  // false afterwards on the failing paths too.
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

std::optional<ui::AccessibilityElement> PlaySession::labelledElementAt(const Point& point) {
  std::optional<ui::AccessibilityElement> found;
  for (ui::AccessibilityElement& element : ScreenReader::visibleElements(session_.host())) {
    if (element.label.empty() || !element.frame.contains(point)) continue;
    double area = element.frame.width() * element.frame.height();
    // The smallest area wins: a 100 by 50 button (5000) beats the 320 by 480 panel around it
    // (153600). Equal areas keep the earlier element. The list is temporary, so its elements can
    // be moved from.
    if (!found || area < found->frame.width() * found->frame.height()) found = std::move(element);
  }
  return found;
}

std::optional<std::string> PlaySession::pointerLabel() {
  if (!hover_) return std::nullopt;
  auto element = labelledElementAt(*hover_);
  if (!element) return std::nullopt;
  return element->label;
}

// By the label when the click reached the element under the point (it or a view inside it), no other
// visible element has its label, and `tap "LABEL"` reaches the view the click reached; by the point
// otherwise.
std::string PlaySession::tapLine(const Point& point) {
  auto element = labelledElementAt(point);
  if (element && ScenarioWriter::canWrite(element->label)) {
    host::Host& host = session_.host();
    const double now = host.now();
    ui::View* clicked = host.window().hitTest(point, now);
    const bool reached = clicked && (clicked == element->view || clicked->isDescendantOf(element->view));
    LabelTargets::Target target = LabelTargets::tap(host, element->label);
    // The last test matters when an element has several inner views: if the click hit one and the
    // label's own target point hits another, the line falls back to coordinates.
    if (reached && !target.error && target.view == element->view &&
        host.window().hitTest(target.point, now) == clicked) {
      return ScenarioWriter::tapLine(element->label);
    }
  }
  return ScenarioWriter::tapLine(point.x, point.y);
}

void PlaySession::writeExpectSnapshot() {
  if (!writer_) {
    say("e writes an expect snapshot line: start play with --write FILE.scenario");
    return;
  }
  auto bytes = encodePng(capture_.draw(session_.host()));
  if (!bytes) {
    say("no reference: cannot draw the screen");
    return;
  }
  // Puts the drag's present position into the scenario ahead of the check, so that a replay shows
  // the row or card where the picture has it.
  writeGestureSoFar();
  ScenarioWriter::Reference reference = writer_->nextReference();
  // The picture is stored before its line is written, so a failure here leaves no line naming a
  // missing reference.
  if (auto error = OutputFile::replace(reference.path, *bytes)) {
    say("no reference: " + *error);
    return;
  }
  write(ScenarioWriter::expectSnapshotLine(reference.name));
  say("expect snapshot: " + shown(reference.path));
}

void PlaySession::writeExpectVisible() {
  if (!writer_) {
    say("t writes expect visible lines: start play with --write FILE.scenario");
    return;
  }
  writeGestureSoFar();
  std::set<std::string> written;
  for (const ui::AccessibilityElement& element : ScreenReader::visibleElements(session_.host())) {
    if (element.label.empty() || !ScenarioWriter::canWrite(element.label)) continue;
    // The set filters repeats while the lines keep the elements' order: labels A, B, A give two
    // lines and a count of 2.
    if (written.insert(element.label).second) write(ScenarioWriter::expectVisibleLine(element.label));
  }
  say("expect visible: " + std::to_string(written.size()) + " labels");
}

void PlaySession::write(const std::string& line) { writeAt(session_.now(), line); }

void PlaySession::writeAt(double now, const std::string& line) {
  // Callers need not check for a writer. After the first failure later lines are skipped silently,
  // so the error is reported once.
  if (!writer_ || writer_->error()) return;
  if (!writer_->add(now, line)) say("scenario: " + *writer_->error());
}

void PlaySession::say(const std::string& line) {
  out_ << line << "\n";
  // Toasts are timed by real time, since the virtual clock starts again with a new device.
  toasts_.add(line, realTime_);
}

void PlaySession::printEvents() {
  for (const HostSession::LogLine& line : session_.newLogLines()) say("log: " + line.text);
  for (const std::string& url : session_.newURLs()) {
    say("open: " + url);
    write(ScenarioWriter::expectOpenLine(url));
  }
  // Flushed on each call, so that a program reading the output through a pipe sees lines as they
  // happen.
  out_.flush();
}

}  // namespace sim
