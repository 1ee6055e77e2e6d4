#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/scenario/Command.h"

namespace sim {

// `test --devices A,B --orientations portrait,landscape`: each scenario played once per combination,
// named "NAME [DEVICE ORIENTATION]", every file its lines name carrying the combination before its
// extension ("row@ipad-landscape.png"), so that each combination has pictures and references of its own.
// Either list may be empty: that dimension is then as without a matrix (--device, --orientation and the
// scenario's own lines), and takes no part in the names.
class DeviceMatrix {
 public:
  struct Combination {
    std::optional<std::string> device;
    std::optional<std::string> orientation;  // "portrait" or "landscape"

    // "ipad landscape", "ipad" or "landscape".
    std::string label() const;
    // What goes before a file's extension: "ipad-landscape"; empty for no combination.
    std::string suffix() const;
    // As an `orientation N` line takes it: portrait 1, landscape 3.
    std::optional<int> orientationNumber() const;
  };

  // Where a scenario's own lines place it: its last `device` line (the one in force when the host
  // starts) and how its first `orientation` line holds the device (1 and 2 portrait, 3 and 4 landscape).
  struct OwnLines {
    std::optional<std::string> device;
    std::optional<std::string> orientation;

    static OwnLines of(const std::vector<Command>& commands);
  };

  struct Run {
    std::size_t scenario;  // its position in the names expanded
    std::string name;      // "call [ipad landscape]"
    Combination combination;
  };
  // What a scenario whose own lines leave out some combinations says once:
  // "call: plays on ipad only (its device line)".
  struct Note {
    std::size_t scenario;
    std::string text;
  };
  struct Expansion {
    std::vector<Run> runs;  // by scenario in the order given, then by device, then by orientation
    std::vector<Note> notes;
  };

  DeviceMatrix() = default;
  DeviceMatrix(std::vector<std::string> devices, std::vector<std::string> orientations)
      : devices_(std::move(devices)), orientations_(std::move(orientations)) {}

  bool empty() const { return devices_.empty() && orientations_.empty(); }
  // The names of a --devices or --orientations list as given ("iphone4,ipad"), each one of `allowed`;
  // nothing, with the reason, for a list with an empty name (wherever it stands) or a name not allowed.
  static std::optional<std::vector<std::string>> parseList(std::string_view text, const std::vector<std::string>& allowed,
                                                           std::string& error);

  // "--devices names ipad twice" for a list that names one twice.
  std::optional<std::string> check() const;
  // Without a matrix, one run a scenario under its own name.
  Expansion expand(const std::vector<std::string>& names, const std::vector<OwnLines>& lines) const;

  // `file` with "@SUFFIX" before the extension of its last part ("pictures/row.png", "ipad" ->
  // "pictures/row@ipad.png"); unchanged for an empty suffix.
  static std::string withSuffix(const std::string& file, const std::string& suffix);
  // The lines with every file they write or compare with (snapshot, state, tree, expect snapshot)
  // renamed withSuffix.
  static std::vector<Command> renamed(std::vector<Command> commands, const std::string& suffix);

 private:
  std::vector<std::string> devices_;
  std::vector<std::string> orientations_;
};

}  // namespace sim
