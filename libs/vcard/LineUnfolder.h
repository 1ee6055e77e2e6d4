#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vcard {

// Splits vCard text into its logical lines. Physical lines end with CRLF, LF, CR or CR CR LF. A line
// that starts with a space or a tab continues the one before, without that first character (folding). A
// quoted-printable line that ends with "=" continues on the next line as it is (a 2.1 soft line break;
// the "=" goes). Empty lines are skipped.
class LineUnfolder {
 public:
  struct Line {
    std::string text;
    // Of its first physical line, from 1.
    int number = 0;
    // Longer than the limit once unfolded: the text holds only its beginning.
    bool tooLong = false;
  };

  LineUnfolder(std::string_view text, std::size_t maxLineBytes) : text_(text), maxLineBytes_(maxLineBytes) {}

  // False at the end of the text.
  bool next(Line& line);

 private:
  // The next physical line without its line break; false at the end.
  bool nextPhysical(std::string_view& physical);
  bool peekContinues() const;
  void append(Line& line, std::string_view piece) const;

  std::string_view text_;
  std::size_t maxLineBytes_;
  std::size_t position_ = 0;
  int physicalNumber_ = 0;
};

}  // namespace vcard
