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
// ends the line. A word NAME= may go on with a quoted text, its value: NAME="VALUE WITH SPACES" is the
// word NAME=VALUE WITH SPACES. False with a message for an unterminated or unseparated quoted text.
bool tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error);

// The value of a NAME=VALUE given whole (as a command line's argument): a quoted text as a line's
// NAME="VALUE" holds it, or else the value as it stands, spaces and all. Nothing, with a message, for a
// quoted text that is not closed or that something follows.
std::optional<std::string> quotedValue(std::string_view value, std::string& error);

// A word as it may be shown in a message: printable ASCII, others escaped, long ones cut.
std::string shown(std::string_view word);

// A name a parameter may have: a letter or '_', then letters, digits and '_' (ASCII).
bool isParameterName(std::string_view name);

std::optional<long> parseInteger(std::string_view word);
// A finite real number; a leading '+' is allowed.
std::optional<double> parseReal(std::string_view word);

}  // namespace sim
