// Files written in pieces and put in place whole, or not at all.
#include <gtest/gtest.h>

#include "sim/helpers/sim_files.h"
#include "tools/sim/support/PendingFile.h"

// The calls return an error text or nothing, so ASSERT_FALSE means that they succeeded.
TEST(PendingFile, ReplacesTheTargetOnlyWhenCommitted) {
  TempFolder folder;
  const fs::path target = folder.path() / "page.html";
  writeText(target, "old");
  {
    sim::PendingFile file;
    ASSERT_FALSE(file.open(target));
    // More than its buffer holds, in pieces.
    const std::string piece(40'000, 'x');
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(file.append(piece));
    // Until the commit the bytes go to a scratch file in the same folder, and readers of the
    // target still see the old page.
    EXPECT_EQ(readText(target), "old");
    EXPECT_EQ(entriesIn(folder.path()), 2u);  // the target and the scratch file
    ASSERT_FALSE(file.commit());
    EXPECT_EQ(readText(target), std::string(120'000, 'x'));
  }
  EXPECT_EQ(entriesIn(folder.path()), 1u);
}

// Covers both ways to give up a file: dropping it by hand, and letting it go out of scope after
// close(), which does not put it in place.
TEST(PendingFile, OneNeverCommittedLeavesNothing) {
  TempFolder folder;
  const fs::path target = folder.path() / "page.html";
  writeText(target, "old");
  {
    sim::PendingFile dropped;
    ASSERT_FALSE(dropped.open(target));
    ASSERT_FALSE(dropped.append("new"));
    dropped.drop();
    sim::PendingFile ended;
    ASSERT_FALSE(ended.open(folder.path() / "other.html"));
    ASSERT_FALSE(ended.append("new"));
    ASSERT_FALSE(ended.close());
    sim::PendingFile moved = std::move(ended);
    EXPECT_TRUE(moved.isPending());
    // The scratch file has one owner at a time, so after the move only the new object may remove
    // it.
    EXPECT_FALSE(ended.isPending());
  }
  EXPECT_EQ(readText(target), "old");
  EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(PendingFile, TakesInAnotherOnesBytes) {
  TempFolder folder;
  sim::PendingFile lines;
  ASSERT_FALSE(lines.open(folder.path() / "index.html"));
  ASSERT_FALSE(lines.append("<li>1</li>"));
  sim::PendingFile page;
  // Both files aim at the same target, yet each has its own scratch file, so their bytes do not
  // mix.
  ASSERT_FALSE(page.open(folder.path() / "index.html"));
  ASSERT_FALSE(page.append("<ol>"));
  // Copies the bytes in at this point and gives up the other scratch file, which is why only the
  // page is left at the end.
  ASSERT_FALSE(page.appendAndDrop(lines));
  ASSERT_FALSE(page.append("</ol>"));
  EXPECT_FALSE(lines.isPending());
  ASSERT_FALSE(page.commit());
  EXPECT_EQ(readText(folder.path() / "index.html"), "<ol><li>1</li></ol>");
  EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(PendingFile, SaysWhyItCannotWrite) {
  TempFolder folder;
  sim::PendingFile file;
  // Missing parent folders are not created; opening fails instead.
  auto error = file.open(folder.path() / "missing" / "page.html");
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("cannot write " + (folder.path() / "missing/page.html").string()), std::string::npos) << *error;
  // After a failed open there is nothing to write to, so append reports an error too.
  EXPECT_TRUE(file.append("x"));
  // A folder where the file would go: nothing is put in its place.
  fs::create_directories(folder.path() / "taken");
  // Opening succeeds because only the scratch file is made; the folder in the way shows up at the
  // commit.
  ASSERT_FALSE(file.open(folder.path() / "taken"));
  EXPECT_TRUE(file.commit());
  EXPECT_TRUE(fs::is_directory(folder.path() / "taken"));
  // Only "taken" is left: the failed commit has removed its scratch file, though the object is
  // still alive.
  EXPECT_EQ(entriesIn(folder.path()), 1u);
}
