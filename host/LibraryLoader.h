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

// The files loadExtensionLibraries() loads from these layers, in its order.
std::vector<std::filesystem::path> extensionLibraryFiles(const std::vector<std::filesystem::path>& layers);

// Loads the libraries of the layers beneath the device root ahead of the hosts of a process and of the
// processes forked from it: a host's own load then finds each one loaded (by its path) and does not run
// its initialiser again. A device root's libraries are left to the hosts, as is everything when the
// root has one (so that all still load in their order); a library that fails is left to the hosts to
// report. Answers how many libraries were loaded.
std::size_t preloadExtensionLibraries(const std::vector<std::filesystem::path>& layers);

}  // namespace host
