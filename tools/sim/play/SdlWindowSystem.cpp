// The window system of `play` on SDL2, built as the library tapdeck-sim loads when `play` starts.
#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "tools/sim/play/WindowSystem.h"

namespace sim {

namespace {

// Keys not listed give nothing, and nextEvent() then goes on to the next event in the queue.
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
    case SDLK_ESCAPE: return WindowSystem::kEscapeKey;
    default: return std::nullopt;
  }
}

// SDL falls back to drivers that draw nowhere when there is no display; they are only taken when the
// user names one in SDL_VIDEODRIVER (to run without a display on purpose).
bool isInvisible(const char* driver) {
  // SDL gives a null name when no video driver is running, so there is nothing to open a window
  // on.
  if (!driver) return true;
  std::string_view name = driver;
  if (name != "offscreen" && name != "dummy") return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // The variable must match the running driver's name exactly: "dummy" accepts the dummy driver,
  // while unset or "x11,dummy" still counts as invisible.
  return !asked || name != asked;
}

WindowSystem::Box boxOf(const SDL_Rect& rect) { return {rect.x, rect.y, rect.w, rect.h}; }

class SdlWindowSystem : public WindowSystem {
 public:
  // Released in reverse order of creation, since the texture belongs to the renderer and the
  // renderer draws to the window. The checks let this run after a start() or open() that failed
  // halfway.
  ~SdlWindowSystem() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (started_) SDL_Quit();
  }

  bool start(std::string& error) override {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return false;
    }
    // Set before the driver check, so that the destructor also shuts SDL down when the display is
    // refused.
    started_ = true;
    // A refused driver leaves error untouched, as SDL itself reported no failure.
    return !isInvisible(SDL_GetCurrentVideoDriver());
  }

  std::optional<Box> usableBounds() override { return usableBoundsOf(0); }

  bool open(const std::string& title, int width, int height, std::string& error) override {
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    // Without vertical sync the window still works, so a renderer that cannot offer it is accepted
    // as second choice.
    if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    // The renderer is null when either creation failed, so this one check covers both.
    if (!renderer_) error = SDL_GetError();
    return renderer_ != nullptr;
  }

  void setTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }
  void setSize(int width, int height) override { SDL_SetWindowSize(window_, width, height); }

  Box frame() override {
    Box box;
    SDL_GetWindowPosition(window_, &box.x, &box.y);
    SDL_GetWindowSize(window_, &box.width, &box.height);
    return box;
  }

  std::optional<Box> usableBoundsOfWindow() override {
    int display = SDL_GetWindowDisplayIndex(window_);
    // SDL answers a negative index when it cannot tell the display; the first one stands in.
    return usableBoundsOf(display < 0 ? 0 : display);
  }

  void moveTo(int x, int y) override { SDL_SetWindowPosition(window_, x, y); }

  Box drawableSize() override {
    Box box;
    SDL_GetRendererOutputSize(renderer_, &box.width, &box.height);
    return box;
  }

  bool setPicture(const std::uint8_t* pixels, int width, int height, int stride, std::string& error) override {
    // The texture is reused while the size stays the same; a picture going from 320x568 to 568x320
    // needs a new one. If creation fails, texture_ is null and the next call tries again.
    if (!texture_ || width != textureWidth_ || height != textureHeight_) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
      if (!texture_) {
        error = SDL_GetError();
        return false;
      }
      // The pixels replace what is under them, whatever their alpha, instead of being blended with
      // the black.
      SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
      textureWidth_ = width;
      textureHeight_ = height;
    }
    if (SDL_UpdateTexture(texture_, nullptr, pixels, stride) != 0) {
      error = SDL_GetError();
      return false;
    }
    return true;
  }

  void show(const Box& area) override {
    SDL_Rect target{area.x, area.y, area.width, area.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Clears the whole window each time, because the area may leave bars that the picture does not
    // cover.
    SDL_RenderClear(renderer_);
    if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
  }

  std::optional<Event> nextEvent() override {
    SDL_Event event;
    // A break below leaves only the switch, so ignored events are skipped and nothing is answered
    // only once the queue is empty.
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT:
          return Event{Event::Kind::kQuit};
        case SDL_KEYDOWN:
          // A held key counts once, however long it repeats.
          if (event.key.repeat) break;
          if (auto key = keyOf(event.key.keysym.sym)) return Event{Event::Kind::kKey, *key};
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (event.button.button != SDL_BUTTON_LEFT) break;
          return Event{Event::Kind::kPointerDown, 0, event.button.x, event.button.y};
        case SDL_MOUSEMOTION:
          return Event{Event::Kind::kPointerMove, 0, event.motion.x, event.motion.y};
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_LEAVE) return Event{Event::Kind::kPointerLeft};
          break;
        case SDL_MOUSEBUTTONUP:
          if (event.button.button != SDL_BUTTON_LEFT) break;
          return Event{Event::Kind::kPointerUp, 0, event.button.x, event.button.y};
        default:
          break;
      }
    }
    return std::nullopt;
  }

  double seconds() override {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
  }

  void sleepMilliseconds(int milliseconds) override {
    // The check also guards the cast: -1 would become 4294967295 milliseconds, a pause of about 49
    // days.
    if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
  }

 private:
  static std::optional<Box> usableBoundsOf(int display) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return std::nullopt;
    return boxOf(usable);
  }

  bool started_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
};

}  // namespace

}  // namespace sim

// C linkage keeps the name unmangled, so that WindowLibrary::load() can find it with dlsym.
extern "C" sim::WindowSystem* tapdeckSimNewWindowSystem() { return new sim::SdlWindowSystem(); }
