#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// A word of a scenario line, or a text written in double quotes.
struct Token {
  std::string text;
  bool quoted = false;

  bool isWord(std::string_view word) const { return !quoted && text == word; }
};

// Splits a line into words and quoted texts ("\"" and "\\" escape inside quotes); '#' outside quotes
// ends the line. False with a message for an unterminated or unseparated quoted text.
bool tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error);

// A word as it may be shown in a message: printable ASCII, others escaped, long ones cut.
std::string shown(std::string_view word);

// A name a parameter may have: a letter or '_', then letters, digits and '_' (ASCII).
bool isParameterName(std::string_view name);

std::optional<long> parseInteger(std::string_view word);
// A finite real number; a leading '+' is allowed.
std::optional<double> parseReal(std::string_view word);

}  // namespace sim
