/*
 * Cuts a scenario line into words, honouring quotes and comments, and offers the small checks and
 * conversions the words need afterwards. Quoted words and quoted values after NAME= share one
 * reader, so both follow the same escape rules. Failures are reported by return value, with a
 * message where the function takes one.
 */
#include "tools/sim/scenario/Tokenizer.h"

#include <charconv>
#include <cmath>

namespace sim {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

namespace {

// Appends the quoted text that starts at line[i] (a '"') to `text` and moves i past it. False with a
// message when it is not closed or runs into the next word.
bool readQuoted(std::string_view line, std::size_t& i, std::string& text, std::string& error) {
  ++i;
  bool closed = false;
  while (i < line.size()) {
    char d = line[i++];
    if (d == '"') {
      closed = true;
      break;
    }
    if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) d = line[i++];
    text += d;
  }
  if (!closed) {
    error = "unterminated quoted text";
    return false;
  }
  // A comment may follow directly, but "a"b is refused rather than read as one word or two.
  if (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
    error = "a quoted text must be followed by a space";
    return false;
  }
  return true;
}

// NAME= as a word starts, which a quoted value may follow.
bool isNameAndEquals(std::string_view word) {
  return word.size() > 1 && word.back() == '=' && isParameterName(word.substr(0, word.size() - 1));
}

}  // namespace

// Words are appended and the error is written only on failure, so callers start with both empty.
// After a failure the words before the bad one remain.
bool tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) {
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (isSpace(c)) {
      ++i;
      continue;
    }
    if (c == '#') return true;
    Token token;
    if (c == '"') {
      token.quoted = true;
      if (!readQuoted(line, i, token.text, error)) return false;
    } else {
      // A '#' ends an unquoted word even without a space: a#b gives the word a, and the rest is a
      // comment.
      while (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
        // A quote opens a value only right after NAME=, so WHO="anna berg" becomes the single word
        // WHO=anna berg, not marked as quoted. Elsewhere in a word, as in A=x"y, it is an ordinary
        // character.
        if (line[i] == '"' && isNameAndEquals(token.text)) {
          if (!readQuoted(line, i, token.text, error)) return false;
          break;
        }
        token.text += line[i++];
      }
    }
    tokens.push_back(std::move(token));
  }
  return true;
}

std::optional<std::string> quotedValue(std::string_view value, std::string& error) {
  if (!value.starts_with('"')) return std::string(value);
  std::size_t i = 0;
  std::string text;
  if (!readQuoted(value, i, text, error)) return std::nullopt;
  // readQuoted accepts a space or '#' after the closing quote, which a lone value must not have.
  if (i != value.size()) {
    error = "a quoted value must end where its quote closes";
    return std::nullopt;
  }
  return text;
}

std::string shown(std::string_view word) {
  static constexpr char kHex[] = "0123456789abcdef";
  constexpr std::size_t kMaxShown = 40;
  std::string result = "'";
  for (std::size_t i = 0; i < word.size() && i < kMaxShown; ++i) {
    // Unsigned, because a plain char may be negative for bytes from 0x80 up, which would break the
    // comparisons and the index into kHex.
    auto c = static_cast<unsigned char>(word[i]);
    if (c >= 0x20 && c < 0x7f) {
      result += static_cast<char>(c);
      continue;
    }
    // A whole UTF-8 character is shown as typed.
    std::size_t length = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
    // The 3-byte case above also catches bytes from 0xf5 up, which start no UTF-8 character, so
    // they are reset here and shown in hex.
    if (c >= 0xf5) length = 0;
    bool whole = length > 0 && i + length <= word.size();
    for (std::size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(word[i + k]) & 0xc0) == 0x80;
    if (whole) {
      result.append(word.substr(i, length));
      // The loop's own increment covers the last byte. A character that starts within the first 40
      // bytes is shown whole even if it ends past them.
      i += length - 1;
      continue;
    }
    // A tab, 0x09, comes out as \x09: the high half first, then the low.
    result += "\\x";
    result += kHex[c >> 4];
    result += kHex[c & 0xf];
  }
  if (word.size() > kMaxShown) result += "...";
  return result + "'";
}

bool isParameterName(std::string_view name) {
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (name.empty() || !letter(name[0])) return false;
  for (char c : name) {
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

std::optional<long> parseInteger(std::string_view word) {
  long value = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  // The whole word must be used, so "12x" fails, as do an empty word, a leading '+' and a value
  // too large for long.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<double> parseReal(std::string_view word) {
  // from_chars takes no leading plus, so it is removed first.
  if (word.starts_with('+')) word.remove_prefix(1);
  double value = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value, std::chars_format::general);
  // from_chars reads "inf" and "nan" as numbers, which the finite check turns away; "1e3" is
  // accepted as 1000.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace sim
