/*
 * Splits text into lines, cuts each into words and lets the command table's row for the first word
 * parse the rest. The line and word steps can also be called on their own, for callers that change
 * the words before parsing. An empty optional has two meanings throughout: with a message it is an
 * error, without one the line held nothing.
 */
#include "tools/sim/scenario/ScenarioParser.h"

#include <limits>

#include "tools/sim/scenario/CommandTable.h"
#include "tools/sim/scenario/Tokenizer.h"

namespace sim {

std::optional<Command> ScenarioParser::parseLine(std::string_view line, std::string& error) {
  error.clear();
  std::vector<Token> tokens;
  if (!tokenize(line, tokens, error)) return std::nullopt;
  return parseTokens(tokens, error);
}

std::optional<Command> ScenarioParser::parseTokens(const std::vector<Token>& tokens, std::string& error) {
  error.clear();
  if (tokens.empty()) return std::nullopt;
  const Token& head = tokens[0];
  // A quoted first word is never looked up, so "tap" in quotes is an unknown command.
  const CommandRow* row = head.quoted ? nullptr : commandRow(head.text);
  if (!row) {
    error = "unknown command " + shown(head.text);
    return std::nullopt;
  }
  ArgumentReader reader{tokens, error, head.text};
  std::optional<CommandBody> body = row->parse(reader);
  if (!body) return std::nullopt;
  // The line number is not known here; the caller fills it in.
  return Command{0, std::move(*body)};
}

std::vector<std::string_view> ScenarioParser::lines(std::string_view text) {
  // Editors on some systems start UTF-8 files with a byte order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  // The pieces are views into the text, which must outlive them. Blank lines are kept so that
  // index plus one is the line number, but a final line break adds no empty line: "a\r\n\nb\n"
  // gives "a", "" and "b".
  std::vector<std::string_view> result;
  std::size_t start = 0;
  while (start < text.size()) {
    // A line ends at LF, CR LF or a lone CR (as old Mac editors write).
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    result.push_back(text.substr(start, end - start));
    start = end + 1;
    // The LF of a CR LF pair is skipped here; otherwise each such break would count as two lines.
    if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return result;
}

ScenarioParser::Result ScenarioParser::parse(std::string_view text) {
  Result result;
  int lineNumber = 0;
  for (std::string_view line : lines(text)) {
    // Checked before the increment, since overflowing an int is undefined.
    if (lineNumber == std::numeric_limits<int>::max()) {
      result.error = ScenarioError{lineNumber, "too many lines"};
      return result;
    }
    ++lineNumber;
    std::string error;
    std::optional<Command> command = parseLine(line, error);
    // The message decides, not the missing command, because blank and comment lines give no
    // command either.
    if (!error.empty()) {
      result.error = ScenarioError{lineNumber, std::move(error)};
      return result;
    }
    if (!command) continue;
    command->line = lineNumber;
    result.commands.push_back(std::move(*command));
  }
  return result;
}

std::string ScenarioParser::format(std::string_view file, const ScenarioError& error) {
  if (!error.place.empty()) return error.place + ": " + error.message;
  return std::string(file) + ":" + std::to_string(error.line) + ": " + error.message;
}

}  // namespace sim
