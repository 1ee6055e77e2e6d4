#include "tools/sim/runner/ScenarioFiles.h"

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace sim {

namespace fs = std::filesystem;

std::optional<std::vector<ScenarioFiles::Found>> ScenarioFiles::collect(const std::vector<std::string>& paths,
                                                                        std::string& error) {
  std::vector<Found> result;
  for (const std::string& given : paths) {
    std::error_code ec;
    fs::file_status status = fs::status(given, ec);
    if (!fs::exists(status)) {
      error = given + " does not exist";
      return std::nullopt;
    }
    if (!fs::is_directory(status)) {
      result.push_back({fs::path(given).stem().string(), given});
      continue;
    }
    std::vector<Found> inFolder;
    auto options = fs::directory_options::skip_permission_denied;
    for (auto it = fs::recursive_directory_iterator(given, options, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->path().extension() != ".scenario" || it->is_directory(ec)) continue;
      fs::path relative = it->path().lexically_relative(given);
      relative.replace_extension();
      inFolder.push_back({relative.generic_string(), it->path()});
    }
    if (ec) {
      error = "cannot list " + given + ": " + ec.message();
      return std::nullopt;
    }
    std::sort(inFolder.begin(), inFolder.end(), [](const Found& a, const Found& b) { return a.name < b.name; });
    result.insert(result.end(), inFolder.begin(), inFolder.end());
  }
  return result;
}

std::optional<std::string> ScenarioFiles::read(const fs::path& path, std::string& reason) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) {
    reason = "no such file";
    return std::nullopt;
  }
  if (fs::is_directory(status)) {
    reason = "it is a folder";
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    reason = "not a regular file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    reason = "read error";
    return std::nullopt;
  }
  const gchar* end = nullptr;
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), &end)) {
    auto line = 1 + std::count(static_cast<const char*>(text.data()), end, '\n');
    reason = "line " + std::to_string(line) + " is not UTF-8 text";
    return std::nullopt;
  }
  return text;
}

}  // namespace sim
