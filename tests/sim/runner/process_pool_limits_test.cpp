// The process pool's limits: a job past its time is stopped (killed when it will not stop), and once
// asked, the jobs not started yet are left.
#include "tools/sim/runner/ProcessPool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

using sim::ProcessPool;

namespace {

struct Ended {
  std::size_t index;
  ProcessPool::ChildEnd end;
};

std::vector<Ended> runJobs(std::size_t count, int processes, const ProcessPool::Job& job,
                           const ProcessPool::Limits& limits) {
  std::vector<Ended> ended;
  ProcessPool::run(count, processes, job, [&](std::size_t index, const ProcessPool::ChildEnd& end) {
    ended.push_back({index, end});
  }, limits);
  return ended;
}

}  // namespace

// Job 0 answers at once, job 1 stops on SIGTERM as an interrupted run does (answering), job 2 ignores
// it and is killed a second later.
TEST(ProcessPoolLimits, AJobPastItsTimeIsStoppedAndOneThatWillNotStopIsKilled) {
  auto job = [](std::size_t index) -> std::string {
    if (index == 0) return "quick";
    if (index == 2) signal(SIGTERM, SIG_IGN);
    if (index == 1) signal(SIGTERM, [](int) { _exit(0); });
    for (;;) pause();
  };
  ProcessPool::Limits limits;
  limits.secondsEach = 0.2;
  const auto started = std::chrono::steady_clock::now();
  std::vector<Ended> ended = runJobs(3, 3, job, limits);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_EQ(ended.size(), 3u);
  EXPECT_EQ(ended[0].end.output, "quick");
  EXPECT_FALSE(ended[0].end.timedOut);
  EXPECT_EQ(ended[0].end.failure, std::nullopt);
  EXPECT_TRUE(ended[1].end.timedOut);
  EXPECT_EQ(ended[1].end.failure, std::nullopt) << "it ended by itself once asked";
  EXPECT_TRUE(ended[2].end.timedOut);
  EXPECT_EQ(ended[2].end.failure, "signal 9");
  EXPECT_GE(seconds, 1.2) << "the grace after SIGTERM";
  EXPECT_LT(seconds, 10.0);
}

// Asked after the second job's end, with two processes: the third was already playing and finishes,
// the rest end never started, in order.
TEST(ProcessPoolLimits, AskedToStopItStartsNoOtherJob) {
  auto job = [](std::size_t index) {
    // Job 0 ends first, so that job 2 starts in its place; job 2 is still playing when job 1 ends.
    if (index == 1) usleep(100 * 1000);
    if (index == 2) usleep(300 * 1000);
    return std::to_string(index);
  };
  ProcessPool::Limits limits;
  std::vector<std::size_t> asked;
  limits.stopsTheRest = [&](std::size_t index, const ProcessPool::ChildEnd&) {
    asked.push_back(index);
    return index == 1;
  };
  std::vector<Ended> ended = runJobs(5, 2, job, limits);
  ASSERT_EQ(ended.size(), 5u);
  for (std::size_t i = 0; i < ended.size(); ++i) {
    EXPECT_EQ(ended[i].index, i);
    EXPECT_EQ(ended[i].end.notStarted, i >= 3) << i;
    EXPECT_EQ(ended[i].end.output, i < 3 ? std::to_string(i) : "") << i;
  }
  // Each job that ran was shown to it as it ended; the ones never started were not.
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::size_t>{0, 1, 2}));
}
