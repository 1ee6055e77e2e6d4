// Names of written files fitted to the file system, from scenario names of any length.
#include "tools/sim/support/FileNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sim::fittingName;
using sim::kMostNameBytes;

}  // namespace

// A name that fits stays as it is; a longer one is cut to the most, keeps its extension, ends in a
// hash of the whole so that names that start alike stay apart, and never splits a UTF-8 character.
TEST(FileNames, ALongNameIsCutToFitKeepingItsExtensionAndStayingApart) {
  const std::string fits(kMostNameBytes - 5, 'n');
  EXPECT_EQ(fittingName(fits, ".webp"), fits + ".webp");
  EXPECT_EQ(fittingName("row"), "row");

  const std::string longA = std::string(240, 'n') + "-a";
  const std::string longB = std::string(240, 'n') + "-b";
  const std::string a = fittingName(longA, ".webp");
  const std::string b = fittingName(longB, ".webp");
  EXPECT_EQ(a.size(), kMostNameBytes);
  EXPECT_EQ(a.substr(0, 186), std::string(186, 'n'));
  EXPECT_EQ(a.substr(186, 1), "~");
  EXPECT_TRUE(a.ends_with(".webp")) << a;
  EXPECT_NE(a, b);
  EXPECT_EQ(fittingName(longA, ".webp"), a) << "the same name gives the same file name";

  // Two-byte letters: the cut falls between two of them, never inside one.
  std::string letters;
  for (int i = 0; i < 150; ++i) letters += "\xC3\xA9";  // é
  const std::string cut = fittingName(letters);
  EXPECT_LE(cut.size(), kMostNameBytes);
  const std::string kept = cut.substr(0, cut.find('~'));
  EXPECT_EQ(kept.size() % 2, 0u) << cut;
  EXPECT_EQ(kept, letters.substr(0, kept.size()));
}

TEST(FileNames, EachNameOfAPathFitsAndTheScratchNameToo) {
  const std::string folderName(300, 'f');
  const std::string fileName(300, 'x');
  const std::filesystem::path fitted = sim::fittingPath(std::filesystem::path(folderName) / (fileName + "@ipad-landscape.webp"));
  ASSERT_EQ(std::distance(fitted.begin(), fitted.end()), 2);
  for (const auto& part : fitted) EXPECT_LE(part.string().size(), kMostNameBytes) << part;
  EXPECT_EQ(fitted.extension(), ".webp");
  EXPECT_EQ(sim::fittingPath("a/x@ipad-landscape.webp"), "a/x@ipad-landscape.webp");

  const std::string pattern = sim::scratchPattern("out", std::string(254, 'p') + ".png");
  const std::string name = std::filesystem::path(pattern).filename().string();
  EXPECT_LE(name.size(), 255u);
  EXPECT_TRUE(name.starts_with(".ppp")) << name;
  EXPECT_TRUE(name.ends_with(".XXXXXX")) << name;
}
