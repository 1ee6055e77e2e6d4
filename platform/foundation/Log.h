#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The system log. Each line is written with a timestamp to standard error (unless echo is off) and
// kept, with the virtual time it was written at, for the host and tests to read.
namespace foundation {

struct LogLine {
  double time = 0;
  std::string text;
};

class Log {
 public:
  static Log& shared();

  void write(std::string_view text);
  const std::vector<LogLine>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  void setEcho(bool echo) { echo_ = echo; }

 private:
  std::vector<LogLine> lines_;
  bool echo_ = true;
};

void NSLog(std::string_view text);

}  // namespace foundation
