/*
 * Feeds raw text to LineUnfolder and compares the logical lines it hands out, one per call of next
 * until that returns false. Physical breaks may be CRLF, LF, CR or CR CR LF, and two kinds of
 * continuation are joined: folds, and soft breaks of quoted-printable values. A line over the
 * limit is still delivered, but marked and cut.
 */
#include <gtest/gtest.h>

#include "libs/vcard/LineUnfolder.h"

namespace {

using vcard::LineUnfolder;

std::vector<std::pair<int, std::string>> unfold(std::string_view text, std::size_t limit = 1000) {
  std::vector<std::pair<int, std::string>> lines;
  LineUnfolder unfolder(text, limit);
  LineUnfolder::Line line;
  while (unfolder.next(line)) lines.emplace_back(line.number, line.tooLong ? "(too long) " + line.text : line.text);
  return lines;
}

TEST(LineUnfolder, JoinsFoldedAndSoftBrokenLinesAndNumbersThem) {
  using Lines = std::vector<std::pair<int, std::string>>;
  struct Case {
    const char* name;
    // A fold drops the break and one space or tab, so two spaces before "two" leave one. A soft
    // break drops the = and the break but keeps a leading space.
    std::string text;
    Lines lines;
  } cases[] = {
      {"crlf", "A:1\r\nB:2\r\n", {{1, "A:1"}, {2, "B:2"}}},
      {"lf and no final break", "A:1\nB:2", {{1, "A:1"}, {2, "B:2"}}},
      {"cr alone", "A:1\rB:2\r", {{1, "A:1"}, {2, "B:2"}}},
      {"cr cr lf", "A:1\r\r\nB:2\r\r\n", {{1, "A:1"}, {2, "B:2"}}},
      {"cr cr lf folded, blank lines between", "A:1\r\r\n\r\r\nPHOTO:ab\r\r\n cd\r\r\n ef\r\r\n\r\r\nB:2",
       {{1, "A:1"}, {3, "PHOTO:abcdef"}, {7, "B:2"}}},
      {"endings mixed", "A:1\r\nB:2\nC:3\rD:4\r\r\n E\r\nF:6", {{1, "A:1"}, {2, "B:2"}, {3, "C:3"}, {4, "D:4E"}, {6, "F:6"}}},
      {"folded with a space", "NOTE:one\r\n  two\r\nB:2", {{1, "NOTE:one two"}, {3, "B:2"}}},
      {"folded with a tab", "NOTE:one\n\ttwo\nB:2", {{1, "NOTE:onetwo"}, {3, "B:2"}}},
      {"folded inside the name", "EM\r\n AIL:a@b", {{1, "EMAIL:a@b"}}},
      {"blank lines", "\r\nA:1\r\n\r\n\r\nB:2\r\n", {{2, "A:1"}, {5, "B:2"}}},
      {"quoted-printable soft break", "FN;ENCODING=QUOTED-PRINTABLE:J=FCrgen M=FC=\r\nller\r\nB:2",
       {{1, "FN;ENCODING=QUOTED-PRINTABLE:J=FCrgen M=FC" "ller"}, {3, "B:2"}}},
      {"bare 2.1 quoted-printable", "N;quoted-printable:a=\nb=\nc\nB:2", {{1, "N;quoted-printable:abc"}, {4, "B:2"}}},
      {"an equals sign ends a plain value", "NOTE:1+1=\nB:2", {{1, "NOTE:1+1="}, {2, "B:2"}}},
      {"soft break on the last line", "N;QUOTED-PRINTABLE:a=", {{1, "N;QUOTED-PRINTABLE:a="}}},
      {"a soft break keeps the next line's leading space", "NOTE;QUOTED-PRINTABLE:hello=\r\n world\r\nB:2",
       {{1, "NOTE;QUOTED-PRINTABLE:hello world"}, {3, "B:2"}}},
      {"a folded head", "NOTE;ENCODING=QUOTED-\r\n PRINTABLE:a=\r\nb", {{1, "NOTE;ENCODING=QUOTED-PRINTABLE:ab"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(unfold(c.text), c.lines) << c.name;
}

TEST(LineUnfolder, MarksLinesLongerThanTheLimitOnceUnfolded) {
  std::string text = "NOTE:0123456789\r\n 0123456789\r\nB:2\r\n";
  // Unfolded, the line has 5 + 10 + 10 = 25 characters; a limit of 20 cuts it to its first 20.
  EXPECT_EQ(unfold(text, 20), (std::vector<std::pair<int, std::string>>{{1, "(too long) NOTE:012345678901234"}, {3, "B:2"}}));
  // A line of exactly the limit still passes.
  EXPECT_EQ(unfold(text, 25), (std::vector<std::pair<int, std::string>>{{1, "NOTE:01234567890123456789"}, {3, "B:2"}}));
}

}  // namespace
