#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/Value.h"
#include "tools/sim/check/StatePath.h"
#include "tools/sim/check/ValueComparison.h"
#include "tools/sim/scenario/IncludedPlace.h"

namespace sim {

// The scenario language's commands, one struct a command, each with its own named arguments.
namespace cmd {

struct Device {
  std::string name;  // iphone4, iphone5 or ipad
};
struct Contacts {
  std::string file;    // the vCard file, relative to the scenario's folder
  std::string choice;  // which of its cards become favourites
};
struct Orientation {
  int value = 1;  // 1 to 4
};
struct Start {};
struct Present {};
struct Dismiss {
  bool cellFirst = false;
};
struct NewRoot {};
struct TapContact {
  long tag = 0;
};
struct TapContactNamed {
  std::string name;  // as shown under the avatar
};
struct TapOption {
  long number = 1;  // from 1
};
struct TapOptionNamed {
  std::string action;  // call, message or mail
};
struct TapPoint {
  double x = 0;
  double y = 0;
};
struct Scroll {
  double offset = 0;
};
struct DragCard {
  double offset = 0;
};
struct ScrollCards {
  double offset = 0;
};
struct Wait {
  double seconds = 0;
};
struct WaitIdle {};
struct Set {
  std::string key;
  foundation::ValuePtr value;
};
struct Unset {
  std::string key;
};
struct SettingsNone {};
struct SettingsGarbage {};
struct Snapshot {
  std::string file;
};
struct State {
  std::string file;  // empty for a `state:` line
};
struct ExpectOpen {
  std::string url;
};
struct ExpectNoOpen {};
struct ExpectLog {
  std::string text;
};
struct ExpectState {
  std::string pathText;  // as written
  check::StatePath path;
  check::CompareOp compare = check::CompareOp::Equal;
  nlohmann::json expected;
};
struct ExpectSnapshot {
  std::string file;  // the reference picture, relative to the scenario's folder
  double maxDiffPercent = 0;
};
// By what the screen shows: accessibility labels, as a screen reader reads them.
struct TapLabel {
  std::string label;
  long number = 0;  // the Nth visible element so labelled in reading order, from 1; 0: the only one
};
struct ExpectVisible {
  std::string label;
  bool visible = true;  // false: `expect hidden`
};
struct WaitUntil {
  std::string label;
  bool visible = true;  // false: `wait until hidden`
  double within = 10;   // seconds of virtual time at most
};
struct Focus {
  enum class Move { First, Next, Previous, Last };
  Move move = Move::First;
};
struct Activate {};
struct ExpectFocus {
  std::string label;
};
struct Tree {
  std::string file;  // empty for `tree:` lines
};
// Lines read before anything plays (see ScenarioExpansion); played, they do nothing.
struct Include {
  std::string file;  // relative to the folder of the file the line is in
  std::vector<std::pair<std::string, std::string>> parameters;  // NAME=VALUE, in the order written
};
struct Param {
  std::string name;
  std::string value;  // the default, taken as written
};
struct Tags {
  std::vector<std::string> words;
};

}  // namespace cmd

using CommandBody =
    std::variant<cmd::Device, cmd::Contacts, cmd::Orientation, cmd::Start, cmd::Present, cmd::Dismiss, cmd::NewRoot,
                 cmd::TapContact, cmd::TapContactNamed, cmd::TapOption, cmd::TapOptionNamed, cmd::TapPoint,
                 cmd::Scroll, cmd::DragCard, cmd::ScrollCards, cmd::Wait, cmd::WaitIdle, cmd::Set, cmd::Unset,
                 cmd::SettingsNone, cmd::SettingsGarbage, cmd::Snapshot, cmd::State, cmd::ExpectOpen,
                 cmd::ExpectNoOpen, cmd::ExpectLog, cmd::ExpectState, cmd::ExpectSnapshot, cmd::TapLabel,
                 cmd::ExpectVisible, cmd::WaitUntil, cmd::Focus, cmd::Activate, cmd::ExpectFocus, cmd::Tree, cmd::Include, cmd::Param, cmd::Tags>;

// One line of a scenario, checked and converted.
struct Command {
  // The scenario's line: for a line an `include` brought in, that of the scenario's include line.
  int line = 0;
  CommandBody body;
  // Where a line an `include` brought in was written; null for the scenario's own lines.
  std::shared_ptr<const IncludedPlace> included = nullptr;

  template <typename T>
  const T* as() const {
    return std::get_if<T>(&body);
  }
  template <typename T>
  bool is() const {
    return std::holds_alternative<T>(body);
  }
};

}  // namespace sim
