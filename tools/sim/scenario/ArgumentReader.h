#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/scenario/Tokenizer.h"

namespace sim {

// The words of one scenario line on their way into a command: checks their count and reads numbers,
// leaving a message in `error` when they are not what the command takes.
struct ArgumentReader {
  const std::vector<Token>& tokens;
  std::string& error;
  std::string name;  // the command's word, as messages start

  // The number of arguments (the words after the command's) lies in [least, most].
  bool count(std::size_t least, std::size_t most, const char* usage);
  std::optional<double> real(std::size_t index, const char* what);
  std::optional<long> integer(std::size_t index, const char* what, long least);
  // Leaves the message and answers nothing, for a parse step to return.
  std::nullopt_t fail(std::string message);
};

}  // namespace sim
