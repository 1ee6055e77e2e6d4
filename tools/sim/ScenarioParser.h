#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/Value.h"
#include "tools/sim/check/StatePath.h"
#include "tools/sim/check/ValueComparison.h"

namespace sim {

// One line of a scenario, checked and converted.
struct Command {
  enum class Kind {
    Device,           // text: the device name
    Contacts,         // text: the vCard file; choice: which of its cards become favourites
    Orientation,      // number: 1 to 4
    Start,
    Present,
    Dismiss,
    DismissCellFirst,
    NewRoot,
    TapContact,       // number: the tag
    TapContactNamed,  // text: the name shown under the avatar
    TapOption,        // number: from 1
    TapOptionNamed,   // text: call, message or mail
    TapPoint,         // x, y
    Scroll,           // x
    DragCard,         // x: the offset
    ScrollCards,      // x
    Wait,             // x: seconds
    WaitIdle,
    Set,              // text: the key, value
    Unset,            // text: the key
    SettingsNone,
    SettingsGarbage,
    Snapshot,         // text: the file
    State,            // text: the file, empty for standard output
    ExpectOpen,       // text: the URL
    ExpectNoOpen,
    ExpectLog,        // text: the log line
    ExpectState,      // text: the path as written; path, compare, expected
    ExpectSnapshot,   // text: the reference picture; x: the most pixels that may differ, in per cent
  };

  Kind kind = Kind::Start;
  int line = 0;
  std::string text;
  std::string choice;
  long number = 0;
  double x = 0;
  double y = 0;
  foundation::ValuePtr value;
  std::optional<check::StatePath> path;
  check::CompareOp compare = check::CompareOp::Equal;
  nlohmann::json expected;
};

struct ScenarioError {
  int line = 0;
  std::string message;
};

// Turns scenario text into commands, one a line; '#' starts a comment outside quotes. It stops at the
// first bad line and reports it; the commands before that line are kept. Any input is safe: nothing
// in it is trusted, and the work is linear in its length.
class ScenarioParser {
 public:
  struct Result {
    std::vector<Command> commands;
    std::optional<ScenarioError> error;
  };

  static Result parse(std::string_view text);
  // One line without its line break; the command's line is left at 0.
  static std::optional<Command> parseLine(std::string_view line, std::string& error);

  // "file:line: message".
  static std::string format(std::string_view file, const ScenarioError& error);
};

}  // namespace sim
