/*
 * Refuses a bad word by writing the reason to the caller's error string and returning false or an
 * empty optional; indexes start at the command's own word, 0, and are not range-checked, so the
 * number of words has to be checked first.
 */
#include "tools/sim/scenario/ArgumentReader.h"

namespace sim {

bool ArgumentReader::count(std::size_t least, std::size_t most, const char* usage) {
  std::size_t given = tokens.size() - 1;
  if (given >= least && given <= most) return true;
  error = name + " takes " + usage + " (got " + std::to_string(given) + " argument" + (given == 1 ? "" : "s") + ")";
  return false;
}

std::optional<double> ArgumentReader::real(std::size_t index, const char* what) {
  // Text in quotes does not count as a number: "3" is refused where 3 passes.
  auto value = tokens[index].quoted ? std::nullopt : parseReal(tokens[index].text);
  if (!value) error = name + ": " + what + " must be a number, not " + shown(tokens[index].text);
  return value;
}

std::optional<long> ArgumentReader::integer(std::size_t index, const char* what, long least) {
  auto value = tokens[index].quoted ? std::nullopt : parseInteger(tokens[index].text);
  if (!value || *value < least) {
    error = name + ": " + what + " must be an integer from " + std::to_string(least) + ", not " +
            shown(tokens[index].text);
    return std::nullopt;
  }
  return value;
}

std::nullopt_t ArgumentReader::fail(std::string message) {
  error = std::move(message);
  return std::nullopt;
}

}  // namespace sim
