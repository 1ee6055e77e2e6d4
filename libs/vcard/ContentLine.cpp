#include "libs/vcard/ContentLine.h"

#include <array>

#include "libs/vcard/AsciiText.h"

namespace vcard {

namespace {

bool isNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

constexpr std::array<std::string_view, 5> kEncodingNames = {"QUOTED-PRINTABLE", "BASE64", "B", "8BIT", "7BIT"};

// Reads a run of name characters from position; empty when there is none.
std::string_view readName(std::string_view text, std::size_t& position) {
  std::size_t start = position;
  while (position < text.size() && isNameCharacter(text[position])) ++position;
  return text.substr(start, position - start);
}

}  // namespace

std::optional<ContentLine> ContentLine::parse(std::string_view text, std::string& error) {
  ContentLine line;
  std::size_t position = 0;
  std::string_view name = readName(text, position);
  if (position < text.size() && text[position] == '.' && !name.empty()) {
    line.group_ = std::string(name);
    ++position;
    name = readName(text, position);
  }
  if (name.empty()) {
    error = text.find(':') == std::string_view::npos ? "not a property (no ':')" : "property without a name";
    return std::nullopt;
  }
  line.name_ = upper(name);

  while (position < text.size() && text[position] == ';') {
    ++position;
    while (position < text.size() && (text[position] == ' ' || text[position] == '\t')) ++position;
    std::string_view parameterName = readName(text, position);
    if (parameterName.empty()) {
      error = "parameter without a name in " + line.name_;
      return std::nullopt;
    }
    Parameter parameter;
    if (position >= text.size() || text[position] != '=') {
      bool isEncoding = false;
      for (std::string_view encoding : kEncodingNames) isEncoding = isEncoding || equalsIgnoringCase(encoding, parameterName);
      parameter = {isEncoding ? "ENCODING" : "TYPE", {std::string(parameterName)}};
      line.parameters_.push_back(std::move(parameter));
      continue;
    }
    ++position;
    parameter.first = upper(parameterName);
    for (;;) {
      std::string value;
      if (position < text.size() && text[position] == '"') {
        std::size_t close = text.find('"', position + 1);
        if (close == std::string_view::npos) {
          error = "unterminated quoted value of parameter " + parameter.first;
          return std::nullopt;
        }
        value = std::string(text.substr(position + 1, close - position - 1));
        position = close + 1;
      } else {
        std::size_t start = position;
        while (position < text.size() && text[position] != ';' && text[position] != ':' && text[position] != ',') {
          ++position;
        }
        value = std::string(text.substr(start, position - start));
      }
      parameter.second.push_back(std::move(value));
      if (position >= text.size() || text[position] != ',') break;
      ++position;
    }
    if (parameter.first == "TYPE") {
      std::vector<std::string> split;
      for (const std::string& value : parameter.second) {
        std::size_t start = 0;
        for (std::size_t comma = value.find(','); ; comma = value.find(',', start)) {
          split.push_back(value.substr(start, comma == std::string::npos ? comma : comma - start));
          if (comma == std::string::npos) break;
          start = comma + 1;
        }
      }
      parameter.second = std::move(split);
    }
    line.parameters_.push_back(std::move(parameter));
  }

  if (position >= text.size() || text[position] != ':') {
    error = text.find(':') == std::string_view::npos ? "not a property (no ':')"
                                                     : "unexpected character after property " + line.name_;
    return std::nullopt;
  }
  line.value_ = std::string(text.substr(position + 1));
  return line;
}

std::vector<std::string> ContentLine::parameterValues(std::string_view name) const {
  std::vector<std::string> values;
  for (const Parameter& parameter : parameters_) {
    if (parameter.first == name) values.insert(values.end(), parameter.second.begin(), parameter.second.end());
  }
  return values;
}

bool ContentLine::hasParameter(std::string_view name) const {
  for (const Parameter& parameter : parameters_) {
    if (parameter.first == name) return true;
  }
  return false;
}

bool ContentLine::hasType(std::string_view type) const {
  for (const std::string& value : parameterValues("TYPE")) {
    if (equalsIgnoringCase(trimmedBlanks(value), type)) return true;
  }
  return false;
}

}  // namespace vcard
