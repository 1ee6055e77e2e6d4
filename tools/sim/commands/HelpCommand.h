#pragma once

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <string>

namespace sim {

// `tapdeck-sim help language [--markdown]`: the scenario language, made from the command table, as the
// text `run --help` shows or as the Markdown page docs/scenario-language.md; `help` alone lists the topics.
class HelpCommand {
 public:
  struct Options {
    std::string topic;  // empty: list the topics
    bool markdown = false;
  };

  static int run(const Options& options, std::ostream& out);

  // The subcommand on the command line (see RunCommand::Line).
  class Line {
   public:
    explicit Line(CLI::App& app);
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    bool parsed() const { return command_->parsed(); }
    Options options() const { return options_; }

   private:
    CLI::App* command_;
    Options options_;
  };
};

}  // namespace sim
