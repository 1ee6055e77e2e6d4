#include "libs/vcard/LineUnfolder.h"

#include <glib.h>

#include <optional>

namespace vcard {

namespace {

// Whether the part before the value names the quoted-printable encoding (2.1 writes it bare or as
// ENCODING=QUOTED-PRINTABLE).
bool headIsQuotedPrintable(std::string_view head) {
  constexpr std::string_view kName = "QUOTED-PRINTABLE";
  for (std::size_t i = 0; i + kName.size() <= head.size(); ++i) {
    if (g_ascii_strncasecmp(head.data() + i, kName.data(), kName.size()) == 0) return true;
  }
  return false;
}

}  // namespace

bool LineUnfolder::nextPhysical(std::string_view& physical) {
  if (position_ >= text_.size()) return false;
  std::size_t end = text_.find_first_of("\r\n", position_);
  if (end == std::string_view::npos) end = text_.size();
  physical = text_.substr(position_, end - position_);
  position_ = end;
  // One line break: CR LF, CR CR LF (written by some phones), CR or LF.
  for (std::string_view lineBreak : {"\r\n", "\r\r\n", "\r", "\n"}) {
    if (text_.substr(position_, lineBreak.size()) == lineBreak) {
      position_ += lineBreak.size();
      break;
    }
  }
  ++physicalNumber_;
  return true;
}

bool LineUnfolder::peekContinues() const {
  return position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t');
}

void LineUnfolder::append(Line& line, std::string_view piece) const {
  if (line.tooLong) return;
  if (line.text.size() + piece.size() > maxLineBytes_) {
    line.tooLong = true;
    line.text.append(piece.substr(0, maxLineBytes_ - line.text.size()));
    return;
  }
  line.text.append(piece);
}

bool LineUnfolder::next(Line& line) {
  std::string_view physical;
  do {
    if (!nextPhysical(physical)) return false;
  } while (physical.empty());
  line = Line{};
  line.number = physicalNumber_;
  append(line, physical);
  // Settled once the ':' that ends the name and parameters is in; searched for only in what is new.
  std::optional<bool> quotedPrintable;
  std::size_t searchedForColon = 0;
  while (position_ < text_.size()) {
    if (!quotedPrintable) {
      std::size_t colon = line.text.find(':', searchedForColon);
      searchedForColon = line.text.size();
      if (colon != std::string::npos) quotedPrintable = headIsQuotedPrintable(std::string_view(line.text).substr(0, colon));
    }
    // A soft line break goes before folding: the next line continues the value as it is.
    if (quotedPrintable.value_or(false) && !line.text.empty() && line.text.back() == '=') {
      line.text.pop_back();
      nextPhysical(physical);
      append(line, physical);
      continue;
    }
    if (!peekContinues()) break;
    nextPhysical(physical);
    append(line, physical.substr(1));
  }
  return true;
}

}  // namespace vcard
