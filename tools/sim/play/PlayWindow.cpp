#include "tools/sim/play/PlayWindow.h"

#include <SDL.h>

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

namespace sim {

namespace {

constexpr Uint32 kFrameMilliseconds = 16;

std::optional<char> keyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_SPACE: return ' ';
    case SDLK_r: return 'r';
    case SDLK_1: return '1';
    case SDLK_2: return '2';
    case SDLK_3: return '3';
    case SDLK_v: return 'v';
    case SDLK_s: return 's';
    case SDLK_e: return 'e';
    case SDLK_t: return 't';
    case SDLK_i: return 'i';
    case SDLK_q: return 'q';
    case SDLK_ESCAPE: return PlaySession::kEscape;
    default: return std::nullopt;
  }
}

// SDL falls back to drivers that draw nowhere when there is no display; they are only taken when the
// user names one in SDL_VIDEODRIVER (to run without a display on purpose).
bool isInvisible(const char* driver) {
  if (!driver) return true;
  std::string_view name = driver;
  if (name != "offscreen" && name != "dummy") return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return !asked || name != asked;
}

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

// The SDL objects of one window, released in order.
class Window {
 public:
  ~Window() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  // The window size for a screen: its pixels, made smaller to fit the display if needed.
  static void preferredSize(const foundation::Size& points, double scale, int& width, int& height) {
    double w = points.width * scale;
    double h = points.height * scale;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      double fit = std::min({1.0, usable.w / w, usable.h / h});
      w *= fit;
      h *= fit;
    }
    width = std::max(1, static_cast<int>(std::floor(w)));
    height = std::max(1, static_cast<int>(std::floor(h)));
  }

  bool uploadPicture(cairo_surface_t* picture) {
    int width = cairo_image_surface_get_width(picture);
    int height = cairo_image_surface_get_height(picture);
    if (!texture || width != textureWidth || height != textureHeight) {
      if (texture) SDL_DestroyTexture(texture);
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
      if (!texture) return false;
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
      textureWidth = width;
      textureHeight = height;
    }
    cairo_surface_flush(picture);
    return SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(picture),
                             cairo_image_surface_get_stride(picture)) == 0;
  }

  void show(const foundation::Size& screenPoints) {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    foundation::Rect area = ScreenFit(screenPoints, {double(outputWidth), double(outputHeight)}).shownArea();
    SDL_Rect target{static_cast<int>(std::lround(area.x())), static_cast<int>(std::lround(area.y())),
                    static_cast<int>(std::lround(area.width())), static_cast<int>(std::lround(area.height()))};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (texture) SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
  }

  // After a resize, moves the window back onto its display if it ran off it.
  void keepOnDisplay() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable) != 0) return;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    foundation::Point kept = ScreenFit::keptOnDisplay({double(x), double(y), double(width), double(height)},
                                                      {double(usable.x), double(usable.y), double(usable.w), double(usable.h)});
    if (kept.x != x || kept.y != y) SDL_SetWindowPosition(window, static_cast<int>(kept.x), static_cast<int>(kept.y));
  }

  // A pointer position of an event, in screen points.
  foundation::Point pointAt(int x, int y, const foundation::Size& screenPoints) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return ScreenFit(screenPoints, {double(width), double(height)}).pointAt({double(x), double(y)});
  }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
};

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

// The window and its renderer, sized for the session's screen; false when SDL cannot make them.
bool openWindow(Window& window, PlaySession& session) {
  int width = 0;
  int height = 0;
  Window::preferredSize(session.screenSize(), session.scale(), width, height);
  window.window = SDL_CreateWindow(("Tapdeck - " + session.device()).c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
  if (window.window) window.renderer = SDL_CreateRenderer(window.window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (window.window && !window.renderer) window.renderer = SDL_CreateRenderer(window.window, -1, 0);
  return window.renderer != nullptr;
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

// Hands the window's waiting events to the session: keys, the pointer (held while the left button is
// down, hovering otherwise) and closing the window, which quits as q does.
void passEvents(PlaySession& session, const Window& window, const foundation::Size& screen,
                bool& pointerHeld) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        session.key('q');
        break;
      case SDL_KEYDOWN:
        if (event.key.repeat) break;
        if (auto key = keyOf(event.key.keysym.sym)) session.key(*key);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        pointerHeld = true;
        session.pointerDown(window.pointAt(event.button.x, event.button.y, screen));
        break;
      case SDL_MOUSEMOTION:
        if (pointerHeld) {
          session.pointerMove(window.pointAt(event.motion.x, event.motion.y, screen));
        } else {
          session.pointerHover(window.pointAt(event.motion.x, event.motion.y, screen));
        }
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE && !pointerHeld) session.pointerHover(std::nullopt);
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || !pointerHeld) break;
        pointerHeld = false;
        session.pointerUp(window.pointAt(event.button.x, event.button.y, screen));
        break;
      default:
        break;
    }
  }
}

// Shows the session's screen, the window following its size (`screen`, the size shown) when the device
// or its orientation changes; false when the picture cannot be shown.
bool drawFrame(PlaySession& session, Window& window, foundation::Size& screen) {
  foundation::Size shown = session.screenSize();
  if (shown != screen) {
    screen = shown;
    int width = 0;
    int height = 0;
    Window::preferredSize(screen, session.scale(), width, height);
    SDL_SetWindowSize(window.window, width, height);
    window.keepOnDisplay();
    SDL_SetWindowTitle(window.window, ("Tapdeck - " + session.device()).c_str());
  }
  if (cairo_surface_t* picture = session.draw()) {
    if (!window.uploadPicture(picture)) return false;
  }
  window.show(screen);
  return true;
}

}  // namespace

int PlayWindow::run(const Options& options, std::ostream& out, std::ostream& err) {
  // Before SDL starts, which then leaves SIGINT and SIGTERM to these handlers.
  Interruption::install();
  // When no window opens, the scenario file made for nothing goes again.
  std::unique_ptr<ScenarioWriter> writer;
  if (!options.writeTo.empty()) {
    std::string error;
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
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    err << kNoDisplay << ": " << SDL_GetError() << "\n";
    return abandon(kExitNoWindow);
  }
  Window window;
  if (isInvisible(SDL_GetCurrentVideoDriver())) {
    err << kNoDisplay << "\n";
    return abandon(kExitNoWindow);
  }
  PlaySession session(*setup, options.device, out, ".", std::move(writer));
  if (!openWindow(window, session)) {
    err << "tapdeck-sim: cannot open a window: " << SDL_GetError() << "\n";
    return abandon(kExitNoWindow);
  }
  sayKeys(session, options.writeTo, out);

  foundation::Size screen = session.screenSize();
  bool pointerHeld = false;
  Uint64 last = SDL_GetPerformanceCounter();
  while (!session.wantsToQuit()) {
    // A signal quits as q does (a recording under way is written), then the program ends as stopped by it.
    if (Interruption::signal()) {
      session.key('q');
      break;
    }
    Uint32 frameStart = SDL_GetTicks();
    passEvents(session, window, screen, pointerHeld);
    Uint64 now = SDL_GetPerformanceCounter();
    session.advance(static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency()));
    last = now;
    if (!drawFrame(session, window, screen)) {
      err << "tapdeck-sim: cannot show the picture: " << SDL_GetError() << "\n";
      return kExitNoWindow;
    }
    Uint32 spent = SDL_GetTicks() - frameStart;
    if (spent < kFrameMilliseconds) SDL_Delay(kFrameMilliseconds - spent);
  }
  if (Interruption::signal()) return Interruption::exitStatus();
  return kExitOk;
}

}  // namespace sim
