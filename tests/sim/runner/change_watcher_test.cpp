// Which files changed, as the kernel tells of folders watched: files saved by rename, folders made
// after the watch began, and one answer for a burst of events.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <thread>

#include "sim/helpers/sim_files.h"
#include "tools/sim/runner/ChangeWatcher.h"

namespace sim {
// A change as a failed expectation shows it.
void PrintTo(const ChangeWatcher::Change& change, std::ostream* out) {
  *out << change.path << (change.folder ? " (folder)" : "");
}
}  // namespace sim

namespace {

using Change = sim::ChangeWatcher::Change;
constexpr std::chrono::milliseconds kQuiet{100};

bool has(const std::vector<Change>& changes, const Change& wanted) {
  return std::find(changes.begin(), changes.end(), wanted) != changes.end();
}

class ChangeWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(watcher_.error()); }

  TempFolder folder_;
  sim::ChangeWatcher watcher_;
};

TEST_F(ChangeWatcherTest, AFileSavedByRenameIsTheFileChanged) {
  const fs::path file = folder_.path() / "a.scenario";
  writeText(file, "start\n");
  ASSERT_FALSE(watcher_.watchFolder(folder_.path(), false));
  writeText(folder_.path() / ".a.scenario.swp", "present\n");
  fs::rename(folder_.path() / ".a.scenario.swp", file);
  auto changes = watcher_.wait(kQuiet);
  ASSERT_TRUE(changes);
  EXPECT_TRUE(has(*changes, Change{file, false}));
}

// The burst goes on while wait() waits, each change well within the quiet interval of the one before:
// the answer comes only once the writes stop, and names every file of the burst.
TEST_F(ChangeWatcherTest, ABurstIsOneAnswerNamingEachFileOnce) {
  constexpr std::chrono::milliseconds kBurstQuiet{1000};
  constexpr std::chrono::milliseconds kBetweenWrites{50};
  ASSERT_FALSE(watcher_.watchFolder(folder_.path(), false));
  const fs::path file = folder_.path() / "picture.png";
  const fs::path gone = folder_.path() / "gone.txt";
  std::thread writer([&] {
    for (int i = 0; i < 5; ++i) {
      writeText(file, std::string(static_cast<std::size_t>(i), 'x'));
      std::this_thread::sleep_for(kBetweenWrites);
    }
    writeText(gone, "");
    std::this_thread::sleep_for(kBetweenWrites);
    fs::remove(gone);
  });
  auto changes = watcher_.wait(kBurstQuiet);
  writer.join();
  ASSERT_TRUE(changes);
  EXPECT_EQ(*changes, (std::vector<Change>{{gone, false}, {file, false}}));
}

TEST_F(ChangeWatcherTest, AFolderMadeUnderARecursiveWatchIsWatchedToo) {
  ASSERT_FALSE(watcher_.watchFolder(folder_.path(), true));
  const fs::path made = folder_.path() / "made";
  fs::create_directory(made);
  auto changes = watcher_.wait(kQuiet);
  ASSERT_TRUE(changes);
  EXPECT_TRUE(has(*changes, Change{made, true}));

  writeText(made / "new.scenario", "start\n");
  changes = watcher_.wait(kQuiet);
  ASSERT_TRUE(changes);
  EXPECT_TRUE(has(*changes, Change{made / "new.scenario", false}));
}

TEST_F(ChangeWatcherTest, AFolderNotThereIsLeftOutUntilWatchedAgain) {
  const fs::path later = folder_.path() / "later";
  EXPECT_FALSE(watcher_.watchFolder(later, false));
  fs::create_directory(later);
  ASSERT_FALSE(watcher_.watchFolder(later, false));
  writeText(later / "b.png", "x");
  auto changes = watcher_.wait(kQuiet);
  ASSERT_TRUE(changes);
  EXPECT_TRUE(has(*changes, Change{later / "b.png", false}));
}

}  // namespace
