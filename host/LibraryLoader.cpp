/*
 * Finds the extension libraries in the device's layers and loads them with dlopen.
 * extensionLibraryFiles settles which file wins for each name; loadExtensionLibraries loads that
 * list and records each result, while preloadExtensionLibraries does so ahead of any host. Handles
 * are not closed, so a preloaded library stays in the process and its initialisers do not run
 * again on a later load.
 */
#include "host/LibraryLoader.h"

#include <dlfcn.h>

#include <iostream>
#include <map>
#include <system_error>

#include "foundation/DevicePaths.h"
#include "foundation/DeviceRoot.h"

namespace host {

namespace fs = std::filesystem;

std::vector<fs::path> extensionLibraryFiles(const std::vector<fs::path>& layers) {
  constexpr const char* kFolder = foundation::kDynamicLibrariesFolder;
  // Sorted by file name, which fixes the load order. If root and base both hold A.dylib, base is
  // visited first and root's path then replaces it.
  std::map<std::string, fs::path> byName;
  // Lowest layer first, so that upper layers replace files of the same name.
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    auto folder = foundation::DeviceRoot::mapInto(*layer, kFolder);
    std::error_code ec;
    if (!folder || !fs::is_directory(*folder, ec)) continue;
    for (const auto& entry : fs::directory_iterator(*folder, ec)) {
      if (entry.path().extension() != ".dylib") continue;
      auto name = entry.path().filename().string();
      auto mapped = foundation::DeviceRoot::mapInto(*layer, std::string(kFolder) + "/" + name);
      if (mapped && fs::is_regular_file(*mapped, ec)) byName[name] = *mapped;
    }
  }
  std::vector<fs::path> files;
  for (auto& [name, path] : byName) files.push_back(std::move(path));
  return files;
}

std::size_t preloadExtensionLibraries(const std::vector<fs::path>& layers) {
  if (layers.empty()) return 0;
  std::vector<fs::path> files = extensionLibraryFiles(layers);
  std::vector<fs::path> rootOnly = extensionLibraryFiles({layers.front()});
  // A library in the root itself stops preloading altogether: it may replace a lower one or come
  // before it in the load order.
  if (!rootOnly.empty()) return 0;
  std::size_t loaded = 0;
  for (const fs::path& file : files) {
    if (dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) ++loaded;
  }
  // Clears a leftover error so that it is not reported for a later call.
  dlerror();
  return loaded;
}

std::vector<LoadedLibrary> loadExtensionLibraries() {
  std::vector<LoadedLibrary> result;
  for (const fs::path& path : extensionLibraryFiles(foundation::DeviceRoot::shared().layers())) {
    std::string name = path.filename().string();
    LoadedLibrary library{path, false, {}};
    dlerror();
    if (dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      library.loaded = true;
    } else {
      // A failed library is recorded and the rest are still loaded.
      const char* message = dlerror();
      library.error = message ? message : "unknown loader error";
      std::cerr << "warning: cannot load " << name << ": " << library.error << "\n";
    }
    result.push_back(std::move(library));
  }
  return result;
}

}  // namespace host
