#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host {

struct LoadedLibrary {
  std::filesystem::path path;
  bool loaded = false;
  std::string error;  // the loader's message when it failed
};

// Loads every "*.dylib" of the device's "/Library/MobileSubstrate/DynamicLibraries/" folder, as the
// platform does at the host's start: the libraries of all layers of the device file system (an upper
// layer's file hides a lower one of the same name), in name order. Loading runs each library's
// load-time initialiser. A library that fails to load is reported with the loader's message, a line
// "warning: cannot load NAME: reason" goes to standard error, and the others load. Libraries stay
// loaded for the life of the process; loading the same file again does not run its initialiser again.
std::vector<LoadedLibrary> loadExtensionLibraries();

}  // namespace host
