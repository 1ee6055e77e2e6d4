/*
 * Opens the window library at run time, looks up its factory function by name, and keeps the
 * handle open for as long as the object that makes window systems from it lives.
 */
#include "tools/sim/play/WindowLibrary.h"

#include <dlfcn.h>

namespace sim {

std::unique_ptr<WindowLibrary> WindowLibrary::load(const std::filesystem::path& file, std::string& error) {
  // RTLD_NOW resolves the library's functions here, so a missing one fails the load instead of a
  // later call.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    error = std::string("cannot load the window library: ") + (reason ? reason : file.string());
    return nullptr;
  }
  void* create = dlsym(handle, "tapdeckSimNewWindowSystem");
  if (!create) {
    error = file.string() + " is not tapdeck-sim's window library (no tapdeckSimNewWindowSystem)";
    dlclose(handle);
    return nullptr;
  }
  return std::unique_ptr<WindowLibrary>(new WindowLibrary(handle, reinterpret_cast<WindowSystem* (*)()>(create)));
}

WindowLibrary::~WindowLibrary() { dlclose(handle_); }

std::unique_ptr<WindowSystem> WindowLibrary::newWindowSystem() const { return std::unique_ptr<WindowSystem>(create_()); }

}  // namespace sim
