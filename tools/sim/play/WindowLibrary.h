#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tools/sim/play/WindowSystem.h"

namespace sim {

// The window library (tapdeck-sim-window.so, the window system on SDL2), loaded when `play` opens its
// window and closed after it.
class WindowLibrary {
 public:
  static constexpr const char* kFileName = "tapdeck-sim-window.so";

  // Loads the library from the file; nothing, with the reason in error, when it cannot.
  static std::unique_ptr<WindowLibrary> load(const std::filesystem::path& file, std::string& error);
  ~WindowLibrary();
  WindowLibrary(const WindowLibrary&) = delete;
  WindowLibrary& operator=(const WindowLibrary&) = delete;

  // A new window system of the library, to be released before the library is.
  std::unique_ptr<WindowSystem> newWindowSystem() const;

 private:
  WindowLibrary(void* handle, WindowSystem* (*create)()) : handle_(handle), create_(create) {}

  void* handle_;
  WindowSystem* (*create_)();
};

}  // namespace sim
