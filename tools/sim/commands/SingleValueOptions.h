#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// The options of a command line that take one value, given more than once: refused in this tool's words
// (the option parser's own is "--seed: At Most 1 required but received 2").
class SingleValueOptions {
 public:
  // Lets every such option of `app` and its subcommands be given any number of times while parsing,
  // so that check() can say which was given twice. Call once the options are all added.
  explicit SingleValueOptions(CLI::App& app);

  // After parsing: a message for the first such option given more than once, if any.
  std::optional<std::string> check() const;

 private:
  void collect(CLI::App& app);

  std::vector<const CLI::Option*> options_;
};

}  // namespace sim
