#include "host/LibraryLoader.h"

#include <dlfcn.h>

#include <iostream>
#include <map>
#include <system_error>

#include "foundation/DevicePaths.h"
#include "foundation/DeviceRoot.h"

namespace host {

namespace fs = std::filesystem;

std::vector<LoadedLibrary> loadExtensionLibraries() {
  constexpr const char* kFolder = foundation::kDynamicLibrariesFolder;
  std::map<std::string, fs::path> byName;
  const auto& layers = foundation::DeviceRoot::shared().layers();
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
  std::vector<LoadedLibrary> result;
  for (const auto& [name, path] : byName) {
    LoadedLibrary library{path, false, {}};
    dlerror();
    if (dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      library.loaded = true;
    } else {
      const char* message = dlerror();
      library.error = message ? message : "unknown loader error";
      std::cerr << "warning: cannot load " << name << ": " << library.error << "\n";
    }
    result.push_back(std::move(library));
  }
  return result;
}

}  // namespace host
