/*
 * Turns the description of a `test` run into text and back, in three forms: a command line for
 * people to read, a JSON object, and a list of name and value pairs. The two forms that are read
 * back share one writer and one parser for the shard's "I/N", so they accept the same range. Both
 * readers fill a fresh RunIdentity and return it only when the paths and the shard are there;
 * otherwise they return nothing and put the reason in `error`.
 */
#include "tools/sim/report/RunIdentity.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "tools/sim/support/AbsolutePath.h"

namespace sim {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// A word of a command as a shell takes it back: quoted when it holds anything but plain characters.
std::string shellWord(const std::string& word) {
  // An empty word is not plain, so it is written as a pair of quotes rather than vanishing from
  // the command. Bytes from 0x80 up, such as those of UTF-8 letters outside ASCII, need no
  // quoting.
  const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("._/-,:=+@%").find(c) != std::string_view::npos ||
           static_cast<unsigned char>(c) >= 0x80;
  });
  if (plain) return word;
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote in the word closes them, adds an
  // escaped quote and opens them again: it's becomes 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string joined(const std::vector<std::string>& words, const char* separator) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : separator) + word;
  return text;
}

// Keeps empty pieces: "a,,b" gives three words, and an empty text gives one empty word, not an
// empty list.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    words.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  words.push_back(text.substr(start));
  return words;
}

// The whole text must be digits: for "2x" the parse stops at the x, before the end, and the result
// is refused. A sign, a leading space and a value too big for size_t are refused too.
std::optional<std::size_t> number(std::string_view text) {
  std::size_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// "I/N" with 1 <= I <= N.
bool parseShard(const std::string& text, RunIdentity& run) {
  // Cuts at the first slash, so "1/2/3" leaves "2/3" as the count, which number refuses.
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  auto index = number(std::string_view(text).substr(0, slash));
  auto count = number(std::string_view(text).substr(slash + 1));
  if (!index || !count || *index < 1 || *index > *count) return false;
  // Set only once both numbers have passed, so a refused text leaves `run` as it was.
  run.shard = *index;
  run.shards = *count;
  return true;
}

std::string shardText(const RunIdentity& run) {
  return std::to_string(run.shard) + "/" + std::to_string(run.shards);
}

// An empty array passes. Null does not, and fromJson relies on that to refuse an object without
// "devices".
bool isStringArray(const json& value) {
  return value.is_array() &&
         std::all_of(value.begin(), value.end(), [](const json& item) { return item.is_string(); });
}

// The command line of the run, `shard` standing for its shard's number.
std::string commandOf(const RunIdentity& run, const std::string& shard) {
  std::string text = "test";
  for (const std::string& path : run.paths) text += " " + shellWord(path);
  if (!run.devices.empty()) text += " --devices " + shellWord(joined(run.devices, ","));
  if (!run.orientations.empty()) text += " --orientations " + shellWord(joined(run.orientations, ","));
  for (const std::string& pattern : run.grep) text += " --grep " + shellWord(pattern);
  for (const std::string& pattern : run.grepInvert) text += " --grep-invert " + shellWord(pattern);
  // A run in one piece shows no --shard, so the command of what whole() returns names no shard at
  // all.
  if (run.shards > 1) text += " --shard " + shard + "/" + std::to_string(run.shards);
  return text;
}

}  // namespace

std::string RunIdentity::pathAsGiven(const std::string& path) {
  fs::path full = absolutePath(path);
  // "/w/suite/" has no file name after its last separator, and its parent path is "/w/suite". The
  // second test leaves a bare root such as "/" alone.
  if (!full.has_filename() && full.has_relative_path()) full = full.parent_path();
  // A path outside the working folder stays absolute: climbing out of it says less than where it goes.
  const fs::path relative = full.lexically_relative(absolutePath("."));
  // The relative path is empty when none can be formed, as between two drives. Only a first part
  // that is exactly ".." means outside: a folder named "..x" is still inside.
  if (relative.empty() || *relative.begin() == "..") return full.string();
  return relative.string();
}

// The shard count is compared but not the shard's number: 1/3 and 2/3 are of the same run, 1/3 and
// 1/2 are not. The lists are compared in order, so the same devices given in another order make
// another run.
bool RunIdentity::sameRun(const RunIdentity& other) const {
  return paths == other.paths && shards == other.shards && devices == other.devices &&
         orientations == other.orientations && grep == other.grep && grepInvert == other.grepInvert;
}

RunIdentity RunIdentity::whole() const {
  RunIdentity run = *this;
  run.shard = 1;
  run.shards = 1;
  return run;
}

std::string RunIdentity::runCommand() const {
  return commandOf(*this, "I");
}

std::string RunIdentity::command() const {
  return commandOf(*this, std::to_string(shard));
}

json RunIdentity::toJson() const {
  return {{"paths", paths},
          {"shard", shardText(*this)},
          {"devices", devices},
          {"orientations", orientations},
          {"grep", grep},
          {"grep_invert", grepInvert}};
}

std::optional<RunIdentity> RunIdentity::fromJson(const json& value, std::string& error) {
  RunIdentity run;
  // The order of these tests matters: reading a missing key of a const JSON object with [] is
  // undefined, and converting a value that is not a string to one throws, so presence and type are
  // tested first. parseShard already fills the shard in `run` here.
  if (!value.is_object() || !value.contains("paths") || !isStringArray(value["paths"]) ||
      value["paths"].empty() || !value.contains("shard") || !value["shard"].is_string() ||
      !parseShard(value["shard"], run) || !isStringArray(value.value("devices", json())) ||
      !isStringArray(value.value("orientations", json())) || !isStringArray(value.value("grep", json())) ||
      !isStringArray(value.value("grep_invert", json()))) {
    error = "its run is not described as tapdeck-sim test describes it";
    return std::nullopt;
  }
  run.paths = value["paths"].get<std::vector<std::string>>();
  run.devices = value["devices"].get<std::vector<std::string>>();
  run.orientations = value["orientations"].get<std::vector<std::string>>();
  run.grep = value.value("grep", json::array()).get<std::vector<std::string>>();
  run.grepInvert = value.value("grep_invert", json::array()).get<std::vector<std::string>>();
  return run;
}

std::vector<std::pair<std::string, std::string>> RunIdentity::properties() const {
  std::vector<std::pair<std::string, std::string>> list;
  for (const std::string& path : paths) list.emplace_back("path", path);
  list.emplace_back("shard", shardText(*this));
  // Devices share one property, while each path and pattern has its own, so a comma inside a
  // pattern does no harm. An empty list is left out because split would read an empty text back as
  // one empty name.
  if (!devices.empty()) list.emplace_back("devices", joined(devices, ","));
  if (!orientations.empty()) list.emplace_back("orientations", joined(orientations, ","));
  for (const std::string& pattern : grep) list.emplace_back("grep", pattern);
  for (const std::string& pattern : grepInvert) list.emplace_back("grep-invert", pattern);
  return list;
}

std::optional<RunIdentity> RunIdentity::fromProperties(
    const std::vector<std::pair<std::string, std::string>>& properties, std::string& error) {
  RunIdentity run;
  // A fresh RunIdentity already says shard 1/1, so its values cannot tell a missing property from
  // a given one.
  bool shardSeen = false;
  // Properties of other names are passed over without an error. Repeated paths and patterns add up
  // in order, while a repeated "devices" or "orientations" replaces the one before.
  for (const auto& [name, value] : properties) {
    if (name == "path") {
      run.paths.push_back(value);
    } else if (name == "shard") {
      if (!parseShard(value, run)) {
        error = "shard '" + value + "' is not I/N";
        return std::nullopt;
      }
      shardSeen = true;
    } else if (name == "devices") {
      run.devices = split(value);
    } else if (name == "orientations") {
      run.orientations = split(value);
    } else if (name == "grep") {
      run.grep.push_back(value);
    } else if (name == "grep-invert") {
      run.grepInvert.push_back(value);
    }
  }
  if (run.paths.empty() || !shardSeen) {
    error = run.paths.empty() ? "no path property" : "no shard property";
    return std::nullopt;
  }
  return run;
}

}  // namespace sim
