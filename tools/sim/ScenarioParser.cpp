/*
 * Reads scenario text line by line and turns each line that holds a command into a checked
 * Command. A line is split into tokens, and its first word picks the helper that checks the rest
 * and fills the Command's fields. The helpers share one Reader, which holds the tokens and the
 * caller's error text. An empty result means two things: with an empty error the line was blank or
 * a comment, with a message it was bad. Parsing ends at the first bad line, and no command is
 * carried out here.
 */
#include "tools/sim/ScenarioParser.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "tools/sim/check/PixelComparison.h"
#include "ui/Screen.h"

namespace sim {

namespace {

// The quoted mark tells a text from a keyword or number of the same spelling: in tap contact 3 the
// last token is a tag, in tap contact "3" it is a name.
struct Token {
  std::string text;
  bool quoted = false;
};

// The line break is not listed, since parse has already cut the text there. The carriage return
// is, so files with CRLF line ends read the same as others.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Splits a line into words and quoted texts ("\"" and "\\" escape inside quotes); '#' outside quotes
// ends the line.
bool tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) {
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (isSpace(c)) {
      ++i;
      continue;
    }
    // Stopping here is a success: the tokens found so far stand, and a line that holds only a
    // comment gives none.
    if (c == '#') return true;
    Token token;
    if (c == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // Just these two pairs are escapes; in "a\nb" the backslash and the n both stay. The test
        // comes after the one for the closing quote, so an escaped quote is added to the text and
        // does not end it.
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) d = line[i++];
        token.text += d;
      }
      if (!closed) {
        error = "unterminated quoted text";
        return false;
      }
      // Rejects "a"b, which could be meant as one word or two. A comment may follow directly, as
      // in "a"#note.
      if (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
        error = "a quoted text must be followed by a space";
        return false;
      }
    } else {
      while (i < line.size() && !isSpace(line[i]) && line[i] != '#') token.text += line[i++];
    }
    // An empty quoted text is pushed too, so "" counts as an argument and each command decides
    // whether it accepts one.
    tokens.push_back(std::move(token));
  }
  return true;
}

// A word as it may be shown in a message: printable ASCII, others escaped, long ones cut.
std::string shown(std::string_view word) {
  static constexpr char kHex[] = "0123456789abcdef";
  constexpr std::size_t kMaxShown = 40;
  std::string result = "'";
  for (std::size_t i = 0; i < word.size() && i < kMaxShown; ++i) {
    // Where char is signed, a byte from 0x80 up would be negative and index kHex out of range. As
    // unsigned, 0xC3 is split into c and 3 and shown as \xc3. A single quote is escaped as \x27,
    // so the quotes around the word stay unambiguous.
    auto c = static_cast<unsigned char>(word[i]);
    if (c >= 0x20 && c < 0x7f && c != '\'') {
      result += static_cast<char>(c);
      continue;
    }
    result += "\\x";
    result += kHex[c >> 4];
    result += kHex[c & 0xf];
  }
  // The limit counts bytes of the input, not of the result, where an escaped byte takes four
  // characters.
  if (word.size() > kMaxShown) result += "...";
  return result + "'";
}

std::optional<long> parseInteger(std::string_view word) {
  long value = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  // The whole word must be used up: 3x stops at the x and is refused, as are an empty word and a
  // value too large for long. A leading minus is read, a leading plus is not.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<double> parseReal(std::string_view word) {
  // std::from_chars does not take a leading plus, so it is dropped first: +1.5 reads as 1.5.
  if (word.starts_with('+')) word.remove_prefix(1);
  double value = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value, std::chars_format::general);
  // std::from_chars also reads inf and nan. The finite check keeps them out, so the range checks
  // and times built on these values never meet them.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Checks the arguments of one command and words its errors. Token 0 is the command itself, so
// arguments start at index 1. The number readers index the tokens without a bounds check, so the
// count must be checked before they are called. It holds references to the tokens and the error
// and must not outlive them.
struct Reader {
  const std::vector<Token>& tokens;
  std::string& error;
  std::string name;

  bool count(std::size_t least, std::size_t most, const char* usage) {
    // Cannot wrap below zero, because parseLine makes a Reader only when there is at least one
    // token.
    std::size_t given = tokens.size() - 1;
    if (given >= least && given <= most) return true;
    error = name + " takes " + usage + " (got " + std::to_string(given) + " argument" + (given == 1 ? "" : "s") + ")";
    return false;
  }
  std::optional<double> real(std::size_t index, const char* what) {
    // A number in quotes is a text and is refused: wait "3" is an error.
    if (tokens[index].quoted || !parseReal(tokens[index].text)) {
      error = name + ": " + what + " must be a number, not " + shown(tokens[index].text);
      return std::nullopt;
    }
    return parseReal(tokens[index].text);
  }
  std::optional<long> integer(std::size_t index, const char* what, long least) {
    auto value = tokens[index].quoted ? std::nullopt : parseInteger(tokens[index].text);
    if (!value || *value < least) {
      error = name + ": " + what + " must be an integer from " + std::to_string(least) + ", not " +
              shown(tokens[index].text);
      return std::nullopt;
    }
    return value;
  }
};

// Finds a setting's type from its spelling: "true" in quotes is a string, true a boolean, 1 an
// integer and 1.0 a real. Null means that no type fits, and parseSet turns that into an error.
foundation::ValuePtr settingValue(const Token& token) {
  if (token.quoted) return foundation::Value::string(token.text);
  if (token.text == "true") return foundation::Value::boolean(true);
  if (token.text == "false") return foundation::Value::boolean(false);
  std::string_view word = token.text;
  if (word.starts_with('+')) word.remove_prefix(1);
  std::int64_t integer = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, integer);
  // Integers are tried before reals, because each integer would read as a real too. One that does
  // not fit 64 bits, such as 9223372036854775808, fails here and becomes a real.
  if (ec == std::errc() && ptr == end) return foundation::Value::integer(integer);
  if (auto real = parseReal(token.text)) return foundation::Value::real(*real);
  return nullptr;
}

using Kind = Command::Kind;

std::optional<Command> simple(Reader& reader, Kind kind) {
  if (!reader.count(0, 0, "no argument")) return std::nullopt;
  Command command;
  command.kind = kind;
  return command;
}

// The same text serves as the usage in a count error and as the value's name in a number error.
std::optional<Command> withReal(Reader& reader, Kind kind, const char* what) {
  if (!reader.count(1, 1, what)) return std::nullopt;
  auto value = reader.real(1, what);
  if (!value) return std::nullopt;
  Command command;
  command.kind = kind;
  command.x = *value;
  return command;
}

// The first argument picks the form: contact, option, or else a point. All forms take two
// arguments, so one count check at the top covers each index used below.
std::optional<Command> parseTap(Reader& reader) {
  const auto& tokens = reader.tokens;
  if (!reader.count(2, 2, "'contact K', 'contact \"NAME\"', 'option M', 'option call|message|mail' or 'X Y'")) {
    return std::nullopt;
  }
  Command command;
  const Token& what = tokens[2];
  if (!tokens[1].quoted && tokens[1].text == "contact") {
    // Quotes alone decide between name and tag, so a contact whose name is made of digits can
    // still be tapped by name.
    if (what.quoted) {
      command.kind = Kind::TapContactNamed;
      command.text = what.text;
      return command;
    }
    auto tag = parseInteger(what.text);
    if (!tag || *tag < 0) {
      reader.error = "tap: the contact's tag must be an integer from 0, or its name in quotes, not " + shown(what.text);
      return std::nullopt;
    }
    command.kind = Kind::TapContact;
    command.number = *tag;
    return command;
  }
  if (!tokens[1].quoted && tokens[1].text == "option") {
    if (!what.quoted && (what.text == "call" || what.text == "message" || what.text == "mail")) {
      command.kind = Kind::TapOptionNamed;
      command.text = what.text;
      return command;
    }
    auto number = what.quoted ? std::nullopt : parseInteger(what.text);
    // Options count from 1, as Simulator::tapOption expects when it subtracts 1 to get an index.
    if (!number || *number < 1) {
      reader.error = "tap: the option must be call, message, mail or its number from 1, not " + shown(what.text);
      return std::nullopt;
    }
    command.kind = Kind::TapOption;
    command.number = *number;
    return command;
  }
  // Any other first word is taken for a coordinate, so a misspelt keyword is reported as an X that
  // is not a number.
  auto x = reader.real(1, "X");
  if (!x) return std::nullopt;
  auto y = reader.real(2, "Y");
  if (!y) return std::nullopt;
  command.kind = Kind::TapPoint;
  command.x = *x;
  command.y = *y;
  return command;
}

std::optional<Command> parseOrientation(Reader& reader) {
  if (!reader.count(1, 1, "one of 1 to 4, 'portrait' or 'landscape'")) return std::nullopt;
  const Token& word = reader.tokens[1];
  Command command;
  command.kind = Kind::Orientation;
  // The two words are short for numbers: portrait gives 1 and landscape gives 3. Orientations 2
  // and 4 can be given only as numbers.
  if (!word.quoted && word.text == "portrait") {
    command.number = 1;
    return command;
  }
  if (!word.quoted && word.text == "landscape") {
    command.number = 3;
    return command;
  }
  auto value = word.quoted ? std::nullopt : parseInteger(word.text);
  if (!value || *value < 1 || *value > 4) {
    reader.error = "orientation must be 1 to 4, 'portrait' or 'landscape', not " + shown(word.text);
    return std::nullopt;
  }
  command.number = *value;
  return command;
}

std::optional<Command> parseDevice(Reader& reader) {
  if (!reader.count(1, 1, "a device name (iphone4, iphone5 or ipad)")) return std::nullopt;
  const std::string& name = reader.tokens[1].text;
  // Looking the name up now reports a wrong one with its line, before a host is made from it.
  if (!ui::Screen::deviceNamed(name)) {
    reader.error = "unknown device " + shown(name) + " (iphone4, iphone5 or ipad)";
    return std::nullopt;
  }
  Command command;
  command.kind = Kind::Device;
  command.text = name;
  return command;
}

std::optional<Command> parseContacts(Reader& reader) {
  if (!reader.count(1, 2, "FILE.vcf and an optional choice of favourites")) return std::nullopt;
  Command command;
  command.kind = Kind::Contacts;
  command.text = reader.tokens[1].text;
  if (command.text.empty()) {
    reader.error = "contacts needs a file name";
    return std::nullopt;
  }
  // The choice is passed on as written; without one it is "all". Its meaning is not checked here.
  command.choice = reader.tokens.size() > 2 ? reader.tokens[2].text : "all";
  return command;
}

std::optional<Command> parseSet(Reader& reader) {
  if (!reader.count(2, 2, "KEY VALUE")) return std::nullopt;
  Command command;
  command.kind = Kind::Set;
  command.text = reader.tokens[1].text;
  // The key is taken as it stands, quoted or not, while the value must fit one of the types
  // settingValue knows.
  command.value = settingValue(reader.tokens[2]);
  if (!command.value) {
    reader.error = "set: the value must be true, false, a number or \"text\", not " + shown(reader.tokens[2].text);
    return std::nullopt;
  }
  return command;
}

std::optional<Command> parseSettings(Reader& reader) {
  if (!reader.count(1, 1, "'none' or 'garbage'")) return std::nullopt;
  const Token& word = reader.tokens[1];
  Command command;
  if (!word.quoted && word.text == "none") {
    command.kind = Kind::SettingsNone;
    return command;
  }
  if (!word.quoted && word.text == "garbage") {
    command.kind = Kind::SettingsGarbage;
    return command;
  }
  reader.error = "settings takes 'none' or 'garbage', not " + shown(word.text);
  return std::nullopt;
}

// Serves snapshot, where the file is required and must end with .png, and state, where it may be
// left out. The error texts name these two commands, so another kind would need its own wording.
std::optional<Command> parseFileCommand(Reader& reader, Kind kind) {
  bool optional = kind == Kind::State;
  if (!reader.count(optional ? 0 : 1, 1, optional ? "an optional FILE" : "FILE.png")) return std::nullopt;
  Command command;
  command.kind = kind;
  if (reader.tokens.size() > 1) command.text = reader.tokens[1].text;
  if (command.text.empty() && !optional) {
    reader.error = "snapshot needs a file name";
    return std::nullopt;
  }
  if (kind == Kind::Snapshot && !command.text.ends_with(".png")) {
    reader.error = "snapshot: the file must end with .png, not " + shown(command.text);
    return std::nullopt;
  }
  // An empty text in a State command stands for standard output. Only leaving the argument out may
  // mean that, so state "" is refused.
  if (optional && reader.tokens.size() > 1 && command.text.empty()) {
    reader.error = "state: the file name is empty";
    return std::nullopt;
  }
  return command;
}

std::optional<Command> parseWait(Reader& reader) {
  if (!reader.count(1, 1, "S or 'idle'")) return std::nullopt;
  Command command;
  // Only the bare word is the keyword; "idle" in quotes goes on to the number check and fails
  // there.
  if (!reader.tokens[1].quoted && reader.tokens[1].text == "idle") {
    command.kind = Kind::WaitIdle;
    return command;
  }
  auto seconds = reader.real(1, "S");
  if (!seconds) return std::nullopt;
  if (*seconds < 0) {
    reader.error = "wait: S must not be negative";
    return std::nullopt;
  }
  command.kind = Kind::Wait;
  command.x = *seconds;
  return command;
}

// A JSON literal: a number, "text", true, false or null.
std::optional<nlohmann::json> jsonLiteral(const Token& token) {
  if (token.quoted) return nlohmann::json(token.text);
  if (token.text == "true") return nlohmann::json(true);
  if (token.text == "false") return nlohmann::json(false);
  if (token.text == "null") return nlohmann::json(nullptr);
  // Integers come first, so 3 becomes a JSON integer and 3.0 a JSON real. An integer too large for
  // long is kept as a real.
  if (auto integer = parseInteger(token.text)) return nlohmann::json(*integer);
  if (auto real = parseReal(token.text)) return nlohmann::json(*real);
  return std::nullopt;
}

// Called only from parseExpect, once it has seen four tokens and a valid operator in the third.
// The indexing and the unchecked dereference of the operator below rely on that.
std::optional<Command> parseExpectState(Reader& reader) {
  const auto& tokens = reader.tokens;
  Command command;
  command.kind = Kind::ExpectState;
  command.text = tokens[1].text;
  std::string error;
  command.path = check::StatePath::parse(tokens[1].text, error);
  if (!command.path) {
    reader.error = "expect " + error;
    return std::nullopt;
  }
  command.compare = *check::parseCompareOp(tokens[2].text);
  auto value = jsonLiteral(tokens[3]);
  if (!value) {
    reader.error = "expect: the value must be a number, \"text\", true, false or null, not " + shown(tokens[3].text);
    return std::nullopt;
  }
  command.expected = std::move(*value);
  return command;
}

std::optional<Command> parseExpectSnapshot(Reader& reader) {
  const auto& tokens = reader.tokens;
  // The counts include the words expect and snapshot: three tokens give just a file, four add the
  // percentage.
  if (tokens.size() < 3 || tokens.size() > 4) {
    reader.error = "expect snapshot takes FILE.png and an optional MAX_DIFF_PERCENT";
    return std::nullopt;
  }
  Command command;
  command.kind = Kind::ExpectSnapshot;
  command.text = tokens[2].text;
  // A bare .png is refused as well, because the simulator drops the extension and builds the names
  // of the mismatch pictures from what is left.
  if (!command.text.ends_with(".png") || command.text == ".png") {
    reader.error = "expect snapshot: the file must end with .png, not " + shown(command.text);
    return std::nullopt;
  }
  // Set first, so a line without a percentage keeps the default and one with it overwrites it.
  command.x = check::kDefaultMaxDiffPercent;
  if (tokens.size() == 4) {
    auto percent = reader.real(3, "MAX_DIFF_PERCENT");
    if (!percent) return std::nullopt;
    if (*percent < 0 || *percent > 100) {
      reader.error = "expect snapshot: MAX_DIFF_PERCENT must be from 0 to 100, not " + shown(tokens[3].text);
      return std::nullopt;
    }
    command.x = *percent;
  }
  return command;
}

std::optional<Command> parseExpect(Reader& reader) {
  const auto& tokens = reader.tokens;
  constexpr const char* kUsage = "expect takes open URL, no-open, log \"TEXT\", snapshot FILE.png [MAX_DIFF_PERCENT] "
                                 "or PATH OP VALUE";
  // The comparison form is tried before the keywords, so a state path may share its first word
  // with one. In expect snapshot a.png 5 the third token is no operator, so that line goes on to
  // the snapshot form.
  if (tokens.size() == 4 && !tokens[2].quoted && check::parseCompareOp(tokens[2].text)) return parseExpectState(reader);
  // A missing or quoted word matches none of the keywords below and ends in one of the two general
  // errors.
  std::string_view what = tokens.size() > 1 && !tokens[1].quoted ? std::string_view(tokens[1].text) : "";
  Command command;
  if (what == "open") {
    if (tokens.size() != 3) {
      reader.error = "expect open takes one URL (in quotes if it holds spaces)";
      return std::nullopt;
    }
    command.kind = Kind::ExpectOpen;
    command.text = tokens[2].text;
    return command;
  }
  if (what == "no-open") {
    if (tokens.size() != 2) {
      reader.error = "expect no-open takes nothing more";
      return std::nullopt;
    }
    command.kind = Kind::ExpectNoOpen;
    return command;
  }
  if (what == "log") {
    if (tokens.size() != 3) {
      reader.error = "expect log takes one \"TEXT\" (or it is a path: expect log.length == 1)";
      return std::nullopt;
    }
    command.kind = Kind::ExpectLog;
    command.text = tokens[2].text;
    return command;
  }
  if (what == "snapshot") return parseExpectSnapshot(reader);
  // Four tokens look like PATH OP VALUE with a wrong operator, so the message names it: expect a
  // => 1 complains about '=>'. Other counts get the full usage.
  if (tokens.size() == 4) {
    reader.error = "expect: " + shown(tokens[2].text) + " is not a comparison (==, !=, <, <=, >, >= or ~=)";
    return std::nullopt;
  }
  reader.error = kUsage;
  return std::nullopt;
}

}  // namespace

std::optional<Command> ScenarioParser::parseLine(std::string_view line, std::string& error) {
  // Callers tell a blank line from a bad one by this text, so a message left from an earlier line
  // must not remain.
  error.clear();
  std::vector<Token> tokens;
  if (!tokenize(line, tokens, error)) return std::nullopt;
  if (tokens.empty()) return std::nullopt;
  const Token& head = tokens[0];
  Reader reader{tokens, error, head.text};
  // A quoted first word matches no command, so "wait" 1 is reported as unknown.
  auto is = [&](std::string_view word) { return !head.quoted && head.text == word; };

  std::optional<Command> command;
  if (is("device")) {
    command = parseDevice(reader);
  } else if (is("contacts")) {
    command = parseContacts(reader);
  } else if (is("orientation")) {
    command = parseOrientation(reader);
  } else if (is("start")) {
    command = simple(reader, Kind::Start);
  } else if (is("present")) {
    command = simple(reader, Kind::Present);
  } else if (is("dismiss")) {
    if (!reader.count(0, 1, "nothing or 'cell-first'")) return std::nullopt;
    // Only the count is known to be right at this point, so the single optional word is compared
    // here before its presence picks the kind.
    if (tokens.size() == 2 && (tokens[1].quoted || tokens[1].text != "cell-first")) {
      error = "dismiss takes nothing or 'cell-first', not " + shown(tokens[1].text);
      return std::nullopt;
    }
    command = Command{};
    command->kind = tokens.size() == 2 ? Kind::DismissCellFirst : Kind::Dismiss;
  } else if (is("new-root")) {
    command = simple(reader, Kind::NewRoot);
  } else if (is("tap")) {
    command = parseTap(reader);
  } else if (is("scroll")) {
    command = withReal(reader, Kind::Scroll, "X");
  } else if (is("drag-card")) {
    command = withReal(reader, Kind::DragCard, "V");
  } else if (is("scroll-cards")) {
    command = withReal(reader, Kind::ScrollCards, "X");
  } else if (is("wait")) {
    command = parseWait(reader);
  } else if (is("expect")) {
    command = parseExpect(reader);
  } else if (is("set")) {
    command = parseSet(reader);
  } else if (is("unset")) {
    if (!reader.count(1, 1, "KEY")) return std::nullopt;
    command = Command{};
    command->kind = Kind::Unset;
    command->text = tokens[1].text;
  } else if (is("settings")) {
    command = parseSettings(reader);
  } else if (is("snapshot")) {
    command = parseFileCommand(reader, Kind::Snapshot);
  } else if (is("state")) {
    command = parseFileCommand(reader, Kind::State);
  } else {
    error = "unknown command " + shown(head.text);
    return std::nullopt;
  }
  return command;
}

ScenarioParser::Result ScenarioParser::parse(std::string_view text) {
  // Editors on some systems start UTF-8 files with a byte order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would become part of the first word and make the first command
  // unknown.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Result result;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Steps over the line break. After the last line this lies at or past the end of the text,
    // which stops the loop, so a final line break adds no extra line.
    start = end + 1;
    // Tested before the increment, since going past the largest int would be undefined.
    if (lineNumber == std::numeric_limits<int>::max()) {
      result.error = ScenarioError{lineNumber, "too many lines"};
      return result;
    }
    ++lineNumber;
    std::string error;
    std::optional<Command> command = parseLine(line, error);
    // The error is looked at before the command, because a blank line and a bad one both come back
    // without a command.
    if (!error.empty()) {
      result.error = ScenarioError{lineNumber, std::move(error)};
      return result;
    }
    if (!command) continue;
    // Blank and comment lines were counted too, so this is the line number an editor shows.
    command->line = lineNumber;
    result.commands.push_back(std::move(*command));
  }
  return result;
}

std::string ScenarioParser::format(std::string_view file, const ScenarioError& error) {
  return std::string(file) + ":" + std::to_string(error.line) + ": " + error.message;
}

}  // namespace sim
