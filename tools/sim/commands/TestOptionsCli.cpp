/*
 * Adds the options of the test command that pick scenarios by text and limit a run, with the
 * checks of their values. The caller owns the variables; CLI11 keeps references and writes them
 * during the parse, so they must live until then. A validator here answers an empty string to
 * accept a value and a message to refuse it.
 */
#include "tools/sim/commands/TestOptionsCli.h"

#include <cmath>
#include <cstdlib>

#include "tools/sim/runner/NameFilter.h"

namespace sim {

namespace {

// 86400 seconds, itself allowed; the message in secondsCheck() spells the number out, so change
// both together.
constexpr double kLongestTimeout = 24 * 60 * 60;

CLI::Validator patternCheck() {
  return CLI::Validator(
      [](std::string& text) {
        if (text.empty()) return std::string("an empty text would pick every scenario");
        // check() answers a message only for a bad pattern; no message becomes the empty string
        // that accepts.
        return NameFilter::check(text).value_or("");
      },
      "");
}

CLI::Validator secondsCheck() {
  return CLI::Validator(
      [](std::string& text) {
        char* end = nullptr;
        double seconds = std::strtod(text.c_str(), &end);
        // Each test stops something else: strtod reads 1.2.3 as 1.2 and leaves .3, so *end is not
        // the terminator; 1e3, 0x10, +3 and a leading space convert fully, but hold characters
        // outside digits and the point.
        if (text.empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 || seconds > kLongestTimeout ||
            text.find_first_not_of("0123456789.") != std::string::npos) {
          return "seconds of real time are wanted, more than 0 and at most 86400 (3, 0.5), not '" + text + "'";
        }
        // Written as std::string because all returns of the lambda must have one type.
        return std::string();
      },
      "");
}

}  // namespace

// expected(1) takes one value per --grep, so in `--grep menu folder` the folder stays a path;
// TakeAll keeps the values of repeated options.
void addGrepOptions(CLI::App& command, std::vector<std::string>& grep, std::vector<std::string>& grepInvert) {
  command
      .add_option("--grep", grep,
                  "Play only the scenarios whose name or a tag contains TEXT (repeatable: any of them; /PATTERN/ is "
                  "an ECMAScript regular expression)")
      ->option_text("TEXT")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(patternCheck());
  command
      .add_option("--grep-invert", grepInvert,
                  "Play only the scenarios whose name and tags do not contain TEXT (repeatable: none of them; "
                  "/PATTERN/ as for --grep)")
      ->option_text("TEXT")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(patternCheck());
}

// The checks run on given values only, so the caller's initial values stand for no limit and need
// not lie in these ranges.
void addRunLimitOptions(CLI::App& command, bool& list, int& maxFailures, double& timeoutSeconds) {
  command.add_flag("--list", list,
                   "Print the names of the scenarios that would play (after --last-failed, --grep and --shard), one a "
                   "line, and play nothing");
  command.add_option("--max-failures", maxFailures,
                     "Once N scenarios have failed, start no other (those playing finish); the rest are not played")
      ->option_text("N")
      ->check(CLI::Range(1, 1000000));
  command.add_option("--timeout", timeoutSeconds,
                     "Stop a scenario still playing after SECONDS of real time; it fails at the line it was on")
      ->option_text("SECONDS")
      ->check(secondsCheck());
}

}  // namespace sim
