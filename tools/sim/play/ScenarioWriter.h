#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

// Writes what is played as a scenario file, one line as each action happens: each line reaches the file
// (flushed) before the next action, so a session that ends abruptly loses nothing written so far.
// Before an action, a `wait S` line covers the virtual time since the one before, in whole milliseconds
// (the played clock moves by whole milliseconds, so the waits add up to exactly the time played).
class ScenarioWriter {
 public:
  ~ScenarioWriter();
  ScenarioWriter(const ScenarioWriter&) = delete;
  ScenarioWriter& operator=(const ScenarioWriter&) = delete;

  // Creates `file`, which must not exist yet (an existing file is never replaced). Null with a message
  // naming the file in `error` when it exists or cannot be made.
  static std::unique_ptr<ScenarioWriter> create(const std::filesystem::path& file, std::string& error);

  const std::filesystem::path& file() const { return file_; }

  // Writes `line` at the virtual moment `now` (seconds from the start), after a `wait` for the time
  // since the last line written at a moment. False once a write failed (the reason in error()).
  bool add(double now, std::string_view line);
  // Writes the `wait` for the time since the last line, if any passed: the end of a session.
  bool catchUp(double now);
  const std::optional<std::string>& error() const { return error_; }

  // The next reference picture of `expect snapshot`: NAME-N.png for the file NAME.scenario, N from 1,
  // the first N whose picture is not there yet.
  struct Reference {
    std::string name;
    std::filesystem::path path;
  };
  Reference nextReference();

  // The text of each line.
  static std::string waitLine(std::int64_t milliseconds);
  static std::string tapLine(std::string_view label);
  static std::string tapLine(double x, double y);
  static std::string scrollLine(double offset);
  static std::string dragCardLine(double offset);
  static std::string orientationLine(int orientation);
  static std::string contactsLine(const std::filesystem::path& file, std::string_view favourites);
  static std::string expectOpenLine(std::string_view url);
  static std::string expectSnapshotLine(std::string_view file);
  static std::string expectVisibleLine(std::string_view label);
  // A text as a scenario word: in double quotes (with '"' and '\' escaped) when it is empty or holds
  // whitespace, a quote, a backslash or '#'; as it is otherwise. `always` quotes it anyway (labels).
  static std::string word(std::string_view text, bool always = false);
  // Whether the text fits in a word at all: a line break cannot be written in one.
  static bool canWrite(std::string_view text);

 private:
  ScenarioWriter(std::filesystem::path file, std::FILE* stream);
  bool put(std::string_view line);

  std::filesystem::path file_;
  std::FILE* stream_;
  // The virtual time, in milliseconds, that the waits written so far add up to.
  std::int64_t writtenMilliseconds_ = 0;
  int references_ = 0;
  std::optional<std::string> error_;
};

}  // namespace sim
