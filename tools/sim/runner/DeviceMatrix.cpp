/*
 * Spreads scenarios over the combinations of a device list and an orientation list. parseList
 * splits and checks the text of one list, check finds repeated names, and expand crosses the lists
 * for each scenario, leaving out combinations that contradict the scenario's own lines as
 * OwnLines::of gathered them. A run's combination then gives the suffix that renamed puts into
 * file names, so that runs of one scenario write to separate files.
 */
#include "tools/sim/runner/DeviceMatrix.h"

#include <algorithm>
#include <filesystem>
#include <type_traits>
#include <variant>

namespace sim {

namespace {

// The values of one dimension: none at all stands for "as without a matrix".
std::vector<std::optional<std::string>> valuesOf(const std::vector<std::string>& given) {
  // One nullopt rather than an empty list makes the nested loops in expand still run once for this
  // dimension, leaving its side of the combination unset.
  if (given.empty()) return {std::nullopt};
  return {given.begin(), given.end()};
}

std::optional<std::string> firstTwice(const std::vector<std::string>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Searches only the values before position i, so a value is reported at its second appearance:
    // for "ipad,iphone4,ipad" the match comes at i = 2.
    if (std::find(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(i), values[i]) !=
        values.begin() + static_cast<std::ptrdiff_t>(i))
      return values[i];
  }
  return std::nullopt;
}

bool contains(const std::vector<std::string>& values, const std::string& value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

std::string DeviceMatrix::Combination::label() const {
  if (device && orientation) return *device + " " + *orientation;
  return device ? *device : orientation.value_or("");
}

std::string DeviceMatrix::Combination::suffix() const {
  if (device && orientation) return *device + "-" + *orientation;
  return device ? *device : orientation.value_or("");
}

std::optional<int> DeviceMatrix::Combination::orientationNumber() const {
  if (!orientation) return std::nullopt;
  return *orientation == "landscape" ? 3 : 1;
}

DeviceMatrix::OwnLines DeviceMatrix::OwnLines::of(const std::vector<Command>& commands) {
  OwnLines own;
  for (const Command& command : commands) {
    // Each device line overwrites the one before, whereas the test on own.orientation below keeps
    // the first orientation line.
    if (const auto* device = command.as<cmd::Device>()) own.device = device->name;
    if (const auto* turn = command.as<cmd::Orientation>(); turn && !own.orientation)
      own.orientation = turn->value >= 3 ? "landscape" : "portrait";
  }
  return own;
}

std::optional<std::vector<std::string>> DeviceMatrix::parseList(std::string_view text,
                                                                 const std::vector<std::string>& allowed,
                                                                 std::string& error) {
  std::vector<std::string> names;
  for (std::size_t start = 0;;) {
    // The min turns npos into the text's length, so the last name ends at the end of the text.
    // Empty names are kept for the check below: "ipad," gives "ipad" and "", and an empty text
    // gives one empty name.
    std::size_t comma = std::min(text.find(',', start), text.size());
    names.emplace_back(text.substr(start, comma - start));
    if (comma == text.size()) break;
    start = comma + 1;
  }
  std::string known;
  for (const std::string& name : allowed) known += (known.empty() ? "" : ", ") + name;
  for (const std::string& name : names) {
    if (name.empty()) {
      error = "'" + std::string(text) + "' has an empty name (names: " + known + ", separated by commas)";
      return std::nullopt;
    }
    if (!contains(allowed, name)) {
      error = "'" + name + "' is not one of " + known;
      return std::nullopt;
    }
  }
  return names;
}

std::optional<std::string> DeviceMatrix::check() const {
  if (auto twice = firstTwice(devices_)) return "--devices names " + *twice + " twice";
  if (auto twice = firstTwice(orientations_)) return "--orientations names " + *twice + " twice";
  return std::nullopt;
}

DeviceMatrix::Expansion DeviceMatrix::expand(const std::vector<std::string>& names,
                                             const std::vector<OwnLines>& lines) const {
  Expansion expansion;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Without a matrix the lines argument is not read. Otherwise it must hold an entry for each
    // name, at the same position.
    if (empty()) {
      expansion.runs.push_back({i, names[i], {}});
      continue;
    }
    const OwnLines& own = lines[i];
    // A dimension the matrix spans and the scenario's own line fixes.
    const bool byDevice = own.device && !devices_.empty();
    const bool byOrientation = own.orientation && !orientations_.empty();
    bool droppedDevice = false;
    bool droppedOrientation = false;
    std::size_t played = 0;
    for (const auto& device : valuesOf(devices_)) {
      for (const auto& orientation : valuesOf(orientations_)) {
        // A combination is dropped only in a dimension that the scenario's own line fixes. A
        // scenario without such a line plays on all values of that dimension.
        bool otherDevice = byDevice && device != own.device;
        bool otherOrientation = byOrientation && orientation != own.orientation;
        droppedDevice = droppedDevice || otherDevice;
        droppedOrientation = droppedOrientation || otherOrientation;
        if (otherDevice || otherOrientation) continue;
        Combination combination{device, orientation};
        expansion.runs.push_back({i, names[i] + " [" + combination.label() + "]", combination});
        ++played;
      }
    }
    // No note is made when nothing was left out, for example when the only device listed is the
    // one the scenario names itself.
    if (!droppedDevice && !droppedOrientation) continue;
    std::string text = names[i] + ": ";
    // With no run left, at least one of the scenario's own values is missing from its list, since
    // otherwise the combination of its own values would have played. So reasons has at least one
    // entry, and a value that is in its list is not blamed.
    if (played == 0) {
      std::vector<std::string> reasons;
      if (byDevice && !contains(devices_, *own.device)) reasons.push_back("its device line: " + *own.device);
      if (byOrientation && !contains(orientations_, *own.orientation))
        reasons.push_back("its orientation line: " + *own.orientation);
      text += "plays on none of the combinations given (";
      for (std::size_t r = 0; r < reasons.size(); ++r) text += (r ? ", " : "") + reasons[r];
      text += ")";
    } else {
      // With devices ipad and iphone4, both orientations, and a scenario "row" fixed to ipad and
      // landscape, one of four combinations plays and the note reads "row: plays on ipad in
      // landscape only (its device and orientation lines)".
      text += "plays";
      if (droppedDevice) text += " on " + *own.device;
      if (droppedOrientation) text += " in " + *own.orientation;
      text += " only (its ";
      text += droppedDevice && droppedOrientation ? "device and orientation lines"
              : droppedDevice                     ? "device line"
                                                  : "orientation line";
      text += ")";
    }
    expansion.notes.push_back({i, text});
  }
  return expansion;
}

std::string DeviceMatrix::withSuffix(const std::string& file, const std::string& suffix) {
  if (suffix.empty() || file.empty()) return file;
  std::filesystem::path path(file);
  std::filesystem::path name = path.filename();
  return (path.parent_path() / (name.stem().string() + "@" + suffix + name.extension().string())).string();
}

std::vector<Command> DeviceMatrix::renamed(std::vector<Command> commands, const std::string& suffix) {
  if (suffix.empty()) return commands;
  for (Command& command : commands) {
    std::visit(
        [&](auto& body) {
          using Body = std::decay_t<decltype(body)>;
          // The test is made at compile time, so body.file is compiled only for these four types
          // and the other commands need no such member. A new command that writes or compares a
          // file has to be added here, or all combinations would share its one file.
          if constexpr (std::is_same_v<Body, cmd::Snapshot> || std::is_same_v<Body, cmd::State> ||
                        std::is_same_v<Body, cmd::Tree> || std::is_same_v<Body, cmd::ExpectSnapshot>) {
            body.file = withSuffix(body.file, suffix);
          }
        },
        command.body);
  }
  return commands;
}

}  // namespace sim
