#include "libs/vcard/VCardReader.h"

#include <glib.h>

#include <fstream>

#include "libs/vcard/AsciiText.h"
#include "libs/vcard/CardDecoder.h"
#include "libs/vcard/LineUnfolder.h"
#include "libs/vcard/ValueDecoding.h"

namespace vcard {

namespace {

bool isVCard(const ContentLine& line) {
  std::string_view value = trimmedBlanks(line.value());
  return value.size() == 5 && g_ascii_strncasecmp(value.data(), "VCARD", 5) == 0;
}

// The text without a UTF-8 byte order mark, or UTF-16 text (which has one) as UTF-8.
std::string withoutByteOrderMark(std::string_view text, std::string& error) {
  auto startsWith = [text](std::string_view mark) { return text.substr(0, mark.size()) == mark; };
  if (startsWith("\xEF\xBB\xBF")) return std::string(text.substr(3));
  for (const char* charset : {"UTF-16LE", "UTF-16BE"}) {
    std::string_view mark = std::string_view(charset) == "UTF-16LE" ? "\xFF\xFE" : "\xFE\xFF";
    if (!startsWith(mark)) continue;
    auto converted = toUtf8(text.substr(2), charset, error);
    return converted ? *converted : std::string();
  }
  return std::string(text);
}

// A card between its BEGIN:VCARD and its END:VCARD.
struct OpenCard {
  explicit OpenCard(int begin) : beginLine(begin) {}

  int beginLine = 0;
  std::vector<CardDecoder::NumberedLine> lines;
  // The first fault; the card is skipped at its end.
  std::optional<VCardReader::Warning> fault;
  // Depth inside a nested object (a 2.1 AGENT's card), whose lines are skipped.
  int nested = 0;
  // The last property was an AGENT without a value: a BEGIN:VCARD now opens the agent's card.
  bool agentOpen = false;
};

class CardCollector {
 public:
  void line(const LineUnfolder::Line& line) {
    std::string error;
    std::optional<ContentLine> parsed = ContentLine::parse(line.text, error);
    // A photo cut short is left out and its card kept; any other line cut short spoils its card.
    if (line.tooLong && !(parsed && parsed->name() == "PHOTO")) {
      parsed.reset();
      error = "line longer than " + std::to_string(VCardReader::kMaxLineBytes / 1024 / 1024) + " MiB once unfolded";
    }
    bool begin = parsed && parsed->name() == "BEGIN";
    bool end = parsed && parsed->name() == "END";

    if (!card_) {
      if (begin && isVCard(*parsed)) {
        card_.emplace(line.number);
        strayText_ = false;
      } else if (end && isVCard(*parsed)) {
        warn(line.number, "END:VCARD without a BEGIN:VCARD");
      } else if (!strayText_) {
        warn(line.number, "text outside a card ignored");
        strayText_ = true;
      }
      return;
    }
    if (card_->nested > 0) {
      if (begin) ++card_->nested;
      if (end) --card_->nested;
      return;
    }
    if (begin) {
      if (card_->agentOpen || !isVCard(*parsed)) {
        card_->nested = 1;
        card_->agentOpen = false;
        return;
      }
      skip("no END:VCARD before the next BEGIN:VCARD at line " + std::to_string(line.number));
      card_.emplace(line.number);
      return;
    }
    if (end) {
      if (isVCard(*parsed)) finish();
      return;
    }
    if (!parsed) {
      if (!card_->fault) card_->fault = VCardReader::Warning{line.number, error};
      return;
    }
    card_->agentOpen = parsed->name() == "AGENT" && trimmedBlanks(parsed->value()).empty();
    if (!card_->fault) card_->lines.push_back({std::move(*parsed), line.number, line.tooLong});
  }

  void end() {
    if (card_) skip("no END:VCARD before the end of the file");
  }

  VCardReader::Result take() { return std::move(result_); }

 private:
  void warn(int line, std::string message) { result_.warnings.push_back({line, std::move(message)}); }

  // Drops the card with a warning about its first fault, or else about the missing END:VCARD.
  void skip(const std::string& unended) {
    if (!card_->fault) card_->fault = VCardReader::Warning{card_->beginLine, unended};
    warn(card_->fault->line,
         card_->fault->message + "; the card of line " + std::to_string(card_->beginLine) + " is skipped");
    card_.reset();
  }

  void finish() {
    if (!card_->fault) {
      CardDecoder::Failure failure;
      auto contact = CardDecoder::decode(card_->beginLine, card_->lines, failure);
      if (contact) {
        result_.contacts.push_back(std::move(*contact));
        card_.reset();
        return;
      }
      card_->fault = VCardReader::Warning{failure.line, failure.reason};
    }
    skip("");
  }

  VCardReader::Result result_;
  std::optional<OpenCard> card_;
  bool strayText_ = false;
};

}  // namespace

VCardReader::Result VCardReader::read(std::string_view text) {
  std::string error;
  std::string utf8 = withoutByteOrderMark(text, error);
  if (!error.empty()) {
    Result result;
    result.warnings.push_back({1, "UTF-16 " + error});
    return result;
  }
  CardCollector collector;
  LineUnfolder unfolder(utf8, kMaxLineBytes);
  LineUnfolder::Line line;
  while (unfolder.next(line)) collector.line(line);
  collector.end();
  return collector.take();
}

std::optional<std::string> VCardReader::readFile(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = std::filesystem::exists(file, ec) ? "not a file" : "no such file";
    return std::nullopt;
  }
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot read: " + ec.message();
    return std::nullopt;
  }
  if (size > kMaxFileBytes) {
    error = "larger than " + std::to_string(kMaxFileBytes / 1024 / 1024) + " MiB (" + std::to_string(size) + " bytes)";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(size));
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  if (!in || in.gcount() != static_cast<std::streamsize>(size)) {
    error = "cannot read it";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace vcard
