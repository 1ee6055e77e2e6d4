#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "addressbook/AddressBookBuilder.h"
#include "foundation/Value.h"
#include "support/DeviceFixture.h"

// Files for the simulator's tests: a temporary folder removed at the end, whole-file reads and writes,
// and a small device.
namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() / ("tapdeck-sim-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline void writeText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file under a folder with its bytes, and each folder.
inline std::map<fs::path, std::string> filesUnder(const fs::path& root) {
  std::map<fs::path, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    files[fs::relative(entry.path(), root)] = entry.is_regular_file() ? readText(entry.path()) : "(folder)";
  }
  return files;
}

// Every file under a folder, hidden ones too (not the folders), by its path relative to it, with its bytes.
inline std::map<std::string, std::string> regularFilesUnder(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = readText(entry.path());
  }
  return files;
}

// How many files and folders a folder holds (none when it cannot be read).
inline std::size_t entriesIn(const fs::path& folder) {
  std::error_code ec;
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder, ec), fs::directory_iterator()));
}

// Eight favourites (a row wider than the screen) and their people, written by the platform's own writers.
inline void writeEightFavourites(const DeviceFixture& device) {
  using foundation::Value;
  addressbook::AddressBookBuilder builder;
  foundation::Array favourites;
  for (int i = 0; i < 8; ++i) {
    std::int32_t person = builder.addPerson("First" + std::to_string(i), "Last");
    favourites.push_back(Value::dictionary({{"Value", Value::string("555 010" + std::to_string(i))},
                                            {"EntryType", Value::integer(0)},
                                            {"ABUid", Value::integer(person)}}));
  }
  device.writeAddressBook(builder);
  device.writeFavourites(favourites);
}
