/*
 * Turns what is known of a run into label and value pairs of text: shown() words them for a
 * reader, properties() gives the shorter set with fixed keys. Both go through the formatting
 * helpers, which spell a missing value as "none" so that its row stays; the command line alone is
 * dropped when empty. The two static functions produce text in the form the startedAt and
 * commandLine fields hold, and leave storing it to the caller.
 */
#include "tools/sim/runner/RunFacts.h"

#include <ctime>

namespace sim {

namespace {

// The separator goes in only once there is text before it: "a" and "b" with "," give "a,b", and an
// empty list gives an empty string.
std::string joined(const std::vector<std::string>& items, const char* separator) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
  return text;
}

std::string seedText(const std::optional<std::uint64_t>& seed) {
  return seed ? std::to_string(*seed) : "none";
}

std::string matrixText(const std::vector<std::string>& devices, const std::vector<std::string>& orientations) {
  std::string text;
  if (!devices.empty()) text = "devices " + joined(devices, ",");
  // The "; " appears only when devices came first: devices p and q with orientation portrait give
  // "devices p,q; orientations portrait", without devices just "orientations portrait".
  if (!orientations.empty()) text += (text.empty() ? "" : "; ") + std::string("orientations ") + joined(orientations, ",");
  return text.empty() ? "none" : text;
}

std::string shardText(const std::optional<Shard>& shard) {
  return shard ? std::to_string(shard->index()) + "/" + std::to_string(shard->count()) : "none";
}

std::string shellQuoted(const std::string& argument) {
  // An empty argument needs its own test: the search finds no odd character in it, and unquoted it
  // would vanish from the line instead of showing as ''. Anything outside the list, a space, $ or
  // a non-ASCII byte, brings quotes.
  const bool plain = !argument.empty() && argument.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                                     "0123456789-_./=,:@%+") == std::string::npos;
  if (plain) return argument;
  std::string text = "'";
  // Nothing can be escaped inside single quotes, so a quote closes them, adds an escaped one and
  // opens them again: it's becomes 'it'\''s'.
  for (char c : argument) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "'";
}

}  // namespace

RunFacts::Pairs RunFacts::shown() const {
  Pairs facts{{"Paths", joined(paths, " ")}};
  if (!commandLine.empty()) facts.emplace_back("Command line", commandLine);
  facts.emplace_back("Seed", seed ? std::to_string(*seed) : "none: each scenario drew its own");
  // The zone is added for display only; startedAt itself carries none, and an unknown start keeps
  // its row with an empty value.
  facts.emplace_back("Started", startedAt.empty() ? "" : startedAt + " UTC");
  facts.emplace_back("Matrix", matrixText(devices, orientations));
  facts.emplace_back("Shard", shard ? shardText(shard) + " of the suite" : "none: the whole suite");
  return facts;
}

RunFacts::Pairs RunFacts::properties() const {
  Pairs pairs{{"seed", seedText(seed)}};
  if (!commandLine.empty()) pairs.emplace_back("command_line", commandLine);
  return pairs;
}

std::string RunFacts::utcNow() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  // gmtime_r fills the caller's own struct, where gmtime would hand out a shared static one.
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  return text;
}

// The first argument loses its folders: "/usr/bin/sim" becomes "sim". Without a slash the search
// gives npos, and npos + 1 wraps to 0, so the name stays whole.
std::string RunFacts::commandLineOf(int argc, const char* const* argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    std::string argument = argv[i];
    // The program as a person types it, not the path it was started by.
    if (i == 0) argument = argument.substr(argument.find_last_of('/') + 1);
    line += (i == 0 ? "" : " ") + shellQuoted(argument);
  }
  return line;
}

}  // namespace sim
