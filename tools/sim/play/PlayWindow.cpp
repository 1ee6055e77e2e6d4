#include "tools/sim/play/PlayWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <ostream>

#include "tools/sim/session/DeviceSetup.h"
#include "tools/sim/support/Interruption.h"
#include "tools/sim/play/PlaySession.h"
#include "tools/sim/play/ScenarioWriter.h"
#include "tools/sim/play/ScreenFit.h"
#include "tools/sim/play/WindowLibrary.h"

namespace sim {

namespace {

constexpr double kFrameSeconds = 0.016;

// Whether a display may be reachable: one is named, a Wayland compositor's default socket exists, or the
// user chose a video driver. Without any, SDL's drivers would each print their own complaint (about
// XDG_RUNTIME_DIR, for one) before failing; the project's own message is clearer.
bool mayHaveDisplay() {
  auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
  };
  if (named("SDL_VIDEODRIVER") || named("DISPLAY") || named("WAYLAND_DISPLAY")) return true;
  if (!named("XDG_RUNTIME_DIR")) return false;
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / "wayland-0", ec);
}

// The window's size for a screen: its pixels, made smaller to fit the display if needed.
void preferredSize(WindowSystem& windows, const foundation::Size& points, double scale, int& width, int& height) {
  double w = points.width * scale;
  double h = points.height * scale;
  if (auto usable = windows.usableBounds(); usable && usable->width > 0 && usable->height > 0) {
    double fit = std::min({1.0, usable->width / w, usable->height / h});
    w *= fit;
    h *= fit;
  }
  width = std::max(1, static_cast<int>(std::floor(w)));
  height = std::max(1, static_cast<int>(std::floor(h)));
}

foundation::Rect rectOf(const WindowSystem::Box& box) {
  return {double(box.x), double(box.y), double(box.width), double(box.height)};
}

// Draws the picture into the window, as large as fits.
void show(WindowSystem& windows, const foundation::Size& screenPoints) {
  WindowSystem::Box drawable = windows.drawableSize();
  foundation::Rect area = ScreenFit(screenPoints, {double(drawable.width), double(drawable.height)}).shownArea();
  windows.show({static_cast<int>(std::lround(area.x())), static_cast<int>(std::lround(area.y())),
                static_cast<int>(std::lround(area.width())), static_cast<int>(std::lround(area.height()))});
}

// After a resize, moves the window back onto its display if it ran off it.
void keepOnDisplay(WindowSystem& windows) {
  auto usable = windows.usableBoundsOfWindow();
  if (!usable) return;
  WindowSystem::Box frame = windows.frame();
  foundation::Point kept = ScreenFit::keptOnDisplay(rectOf(frame), rectOf(*usable));
  if (kept.x != frame.x || kept.y != frame.y) windows.moveTo(static_cast<int>(kept.x), static_cast<int>(kept.y));
}

// A pointer position of an event, in screen points.
foundation::Point pointAt(WindowSystem& windows, int x, int y, const foundation::Size& screenPoints) {
  WindowSystem::Box frame = windows.frame();
  return ScreenFit(screenPoints, {double(frame.width), double(frame.height)}).pointAt({double(x), double(y)});
}

// The scenario file of --write, made with its opening lines before anything else happens, so that an
// existing one is refused first; the message when it cannot be made.
std::unique_ptr<ScenarioWriter> startScenario(const PlayWindow::Options& options, std::string& error) {
  std::unique_ptr<ScenarioWriter> writer = ScenarioWriter::create(options.writeTo, error);
  if (!writer) return nullptr;
  // The device's files: a vCard file has a line of its own; a root or a backup must be given to run.
  writer->add(0, "# Played in tapdeck-sim play; tapdeck-sim run plays it again (given the same --root or "
                 "--from-backup).");
  if (const auto& contacts = options.files.contacts) {
    std::error_code ec;
    std::filesystem::path vcard = std::filesystem::absolute(contacts->file, ec);
    writer->add(0, ScenarioWriter::contactsLine(ec ? contacts->file : vcard, contacts->favourites));
  }
  return writer;
}

void sayKeys(const PlaySession& session, const std::filesystem::path& writeTo, std::ostream& out) {
  out << "play: click a contact, drag the row or an app card up; space presents or dismisses, r rotates, "
      << (session.isWriting() ? "" : "1 2 3 switch devices, ")
      << "v records, s snapshots, i outlines the elements, q quits\n";
  if (session.isWriting()) {
    out << "writing: " << writeTo.string()
        << " (each action a line; e adds an expect snapshot, t expect visible lines)\n";
  }
  out.flush();
}

// Hands the window's waiting events to the session: keys, the pointer (held while the button is down,
// hovering otherwise) and closing the window, which quits as q does.
void passEvents(PlaySession& session, WindowSystem& windows, const foundation::Size& screen,
                bool& pointerHeld) {
  while (std::optional<WindowSystem::Event> event = windows.nextEvent()) {
    using Kind = WindowSystem::Event::Kind;
    switch (event->kind) {
      case Kind::kQuit:
        session.key('q');
        break;
      case Kind::kKey:
        session.key(event->key == WindowSystem::kEscapeKey ? PlaySession::kEscape : event->key);
        break;
      case Kind::kPointerDown:
        pointerHeld = true;
        session.pointerDown(pointAt(windows, event->x, event->y, screen));
        break;
      case Kind::kPointerMove:
        if (pointerHeld) {
          session.pointerMove(pointAt(windows, event->x, event->y, screen));
        } else {
          session.pointerHover(pointAt(windows, event->x, event->y, screen));
        }
        break;
      case Kind::kPointerLeft:
        if (!pointerHeld) session.pointerHover(std::nullopt);
        break;
      case Kind::kPointerUp:
        if (!pointerHeld) break;
        pointerHeld = false;
        session.pointerUp(pointAt(windows, event->x, event->y, screen));
        break;
    }
  }
}

// Shows the session's screen, the window following its size (`screen`, the size shown) when the device
// or its orientation changes; false, with the reason, when the picture cannot be shown.
bool drawFrame(PlaySession& session, WindowSystem& windows, foundation::Size& screen, std::string& error) {
  foundation::Size shown = session.screenSize();
  if (shown != screen) {
    screen = shown;
    int width = 0;
    int height = 0;
    preferredSize(windows, screen, session.scale(), width, height);
    windows.setSize(width, height);
    keepOnDisplay(windows);
    windows.setTitle("Tapdeck - " + session.device());
  }
  if (cairo_surface_t* picture = session.draw()) {
    cairo_surface_flush(picture);
    if (!windows.setPicture(cairo_image_surface_get_data(picture), cairo_image_surface_get_width(picture),
                            cairo_image_surface_get_height(picture), cairo_image_surface_get_stride(picture),
                            error)) {
      return false;
    }
  }
  show(windows, screen);
  return true;
}

}  // namespace

int PlayWindow::run(const Options& options, std::ostream& out, std::ostream& err) {
  // Before SDL starts, which then leaves SIGINT and SIGTERM to these handlers.
  Interruption::install();
  // When no window opens, the scenario file made for nothing goes again.
  std::unique_ptr<ScenarioWriter> writer;
  std::string error;
  if (!options.writeTo.empty()) {
    writer = startScenario(options, error);
    if (!writer) {
      err << "tapdeck-sim: " << error << "\n";
      return kExitSetupError;
    }
  }
  auto abandon = [&options](int status) {
    std::error_code ec;
    if (!options.writeTo.empty()) std::filesystem::remove(options.writeTo, ec);
    return status;
  };
  std::string setupError;
  std::vector<std::string> setupWarnings;
  auto setup = DeviceSetup::create(options.files, setupError, &setupWarnings);
  for (const std::string& warning : setupWarnings) err << warning << "\n";
  if (!setup) {
    err << "tapdeck-sim: " << setupError << "\n";
    return abandon(kExitSetupError);
  }

  constexpr const char* kNoDisplay =
      "tapdeck-sim: cannot open a window: no display (DISPLAY or WAYLAND_DISPLAY must name one)";
  if (!mayHaveDisplay()) {
    err << kNoDisplay << "\n";
    return abandon(kExitNoWindow);
  }
  // SDL2 and what it brings are loaded only now, for the window.
  std::unique_ptr<WindowLibrary> library = WindowLibrary::load(options.windowLibrary, error);
  if (!library) {
    err << "tapdeck-sim: cannot open a window: " << error << "\n";
    return abandon(kExitNoWindow);
  }
  std::unique_ptr<WindowSystem> windows = library->newWindowSystem();
  if (!windows->start(error)) {
    err << kNoDisplay << (error.empty() ? "" : ": " + error) << "\n";
    return abandon(kExitNoWindow);
  }
  PlaySession session(*setup, options.device, out, ".", std::move(writer));

  foundation::Size screen = session.screenSize();
  int width = 0;
  int height = 0;
  preferredSize(*windows, screen, session.scale(), width, height);
  if (!windows->open("Tapdeck - " + session.device(), width, height, error)) {
    err << "tapdeck-sim: cannot open a window: " << error << "\n";
    return abandon(kExitNoWindow);
  }
  sayKeys(session, options.writeTo, out);

  bool pointerHeld = false;
  double last = windows->seconds();
  while (!session.wantsToQuit()) {
    // A signal quits as q does (a recording under way is written), then the program ends as stopped by it.
    if (Interruption::signal()) {
      session.key('q');
      break;
    }
    const double frameStart = windows->seconds();
    passEvents(session, *windows, screen, pointerHeld);
    const double now = windows->seconds();
    session.advance(now - last);
    last = now;
    if (!drawFrame(session, *windows, screen, error)) {
      err << "tapdeck-sim: cannot show the picture: " << error << "\n";
      return kExitNoWindow;
    }
    const double spent = windows->seconds() - frameStart;
    if (spent < kFrameSeconds) windows->sleepMilliseconds(static_cast<int>((kFrameSeconds - spent) * 1000));
  }
  if (Interruption::signal()) return Interruption::exitStatus();
  return kExitOk;
}

}  // namespace sim
