/*
 * Drives the run loop's simulated clock by hand and checks which timers fire, when, in what order,
 * and how long they keep their targets alive. Targets are objects of a class built at run time,
 * whose methods are plain functions that append to one shared list of firings. A test schedules
 * timers, advances the clock and then reads that list. The main run loop and the list outlive a
 * test, so the fixture resets the loop around every test and clears the list before it.
 */
#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/Timer.h"
#include "runtime/Runtime.h"

namespace {

using foundation::RunLoop;
using foundation::Timer;

// What the timers' targets saw: the target's name, the clock and the timer passed, if any.
struct Firing {
  std::string target;
  double time;
  // Kept for comparing addresses only. It owns nothing, so it may be dereferenced only while
  // something else holds the timer.
  rt::Object* timerArgument;
  rt::Id userInfo;
};
// Global because the target methods are plain functions, called with just the object and selector
// and with no way to reach the fixture.
std::vector<Firing> firings;

// A target's instance variable holds an object, not a string, so the name is carried as the class
// name of the object stored there. Without such an object the result is a question mark.
std::string nameOf(rt::Object* self) {
  rt::Id name = rt::object_getIvar(self, rt::class_getInstanceVariable(rt::object_getClass(self), "_name"));
  return name ? rt::class_getName(rt::object_getClass(name.get())) : "?";
}

void tick(rt::Object* self, rt::SEL) { firings.push_back({nameOf(self), RunLoop::main().now(), nullptr, nullptr}); }

void tickWithTimer(rt::Object* self, rt::SEL, rt::Object* timer) {
  // The argument arrives as a plain object, so its type is checked before the user info is read;
  // anything but a timer is recorded with no user info.
  auto* asTimer = rt::as_if<Timer>(timer);
  firings.push_back({nameOf(self), RunLoop::main().now(), timer, asTimer ? asTimer->userInfo() : nullptr});
}

// A target that schedules another timer when it fires.
void scheduleFollowUp(rt::Object* self, rt::SEL cmd) {
  tick(self, cmd);
  rt::Id follower = rt::object_getIvar(self, rt::class_getInstanceVariable(rt::object_getClass(self), "_follower"));
  // The delay counts from the clock at the moment of this firing, so a firing at 0.1 sets the
  // follower for 0.2.
  Timer::scheduledTimer(0.1, follower, rt::sel_registerName("tick"), nullptr, false);
}

class RunLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset();
    firings.clear();
    targetClass = rt::registerClass("RunLoopTestTarget", rt::Object::staticClass());
    ASSERT_NE(targetClass, nullptr);
    // The class can come back already equipped by an earlier test in the same process. Members are
    // added only when _name is absent, which stands as the sign for all of them.
    if (!rt::class_getInstanceVariable(targetClass, "_name")) {
      rt::class_addIvar(targetClass, "_name");
      rt::class_addIvar(targetClass, "_follower");
      rt::class_addMethod<void>(targetClass, rt::sel_registerName("tick"), &tick);
      rt::class_addMethod<void, rt::Object*>(targetClass, rt::sel_registerName("tickWithTimer:"), &tickWithTimer);
      rt::class_addMethod<void>(targetClass, rt::sel_registerName("scheduleFollowUp"), &scheduleFollowUp);
    }
  }
  // Drops timers still scheduled, and with them the targets they hold, before the next test
  // starts.
  void TearDown() override { RunLoop::main().reset(); }

  // A target whose name is the name of a class registered for it.
  rt::Id makeTarget(const std::string& name) {
    rt::Id target = rt::makeOfClass<rt::Object>(targetClass);
    // The prefix becomes part of the recorded name, so a target made as B shows up in the firings
    // as RunLoopTestB.
    rt::Class* nameClass = rt::registerClass("RunLoopTest" + name, rt::Object::staticClass());
    rt::object_setIvar(target.get(), rt::class_getInstanceVariable(targetClass, "_name"),
                       rt::makeOfClass<rt::Object>(nameClass));
    return target;
  }

  std::vector<std::string> firedTargets() const {
    std::vector<std::string> names;
    for (const Firing& firing : firings) names.push_back(firing.target);
    return names;
  }

  rt::Class* targetClass = nullptr;
  rt::SEL tickSelector = rt::sel_registerName("tick");
  rt::SEL tickWithTimerSelector = rt::sel_registerName("tickWithTimer:");
};

TEST_F(RunLoopTest, DueTimersFireInFireOrderWithTheClockAtTheirFireDate) {
  rt::Id a = makeTarget("A");
  rt::Id b = makeTarget("B");
  rt::Id c = makeTarget("C");
  rt::Id d = makeTarget("D");
  Timer::scheduledTimer(0.3, a, tickSelector, nullptr, false);
  Timer::scheduledTimer(0.1, b, tickSelector, nullptr, false);
  Timer::scheduledTimer(0.2, c, tickSelector, nullptr, false);
  Timer::scheduledTimer(0.2, d, tickSelector, nullptr, false);  // same date as C, scheduled later

  // The clock passes 0.1 and then 0.2, where C and D are both due and fire in the order they were
  // scheduled. A, at 0.3, stays scheduled.
  RunLoop::main().advance(0.25);
  EXPECT_EQ((std::vector<std::string>{"RunLoopTestB", "RunLoopTestC", "RunLoopTestD"}), firedTargets());
  ASSERT_EQ(3u, firings.size());
  EXPECT_DOUBLE_EQ(0.1, firings[0].time);
  EXPECT_DOUBLE_EQ(0.2, firings[1].time);
  EXPECT_DOUBLE_EQ(0.25, RunLoop::main().now());
  EXPECT_EQ(1u, RunLoop::main().scheduledCount());

  RunLoop::main().advance(0.05);  // exactly at A's fire date
  EXPECT_EQ(4u, firings.size());
  EXPECT_EQ(0u, RunLoop::main().scheduledCount());
}

TEST_F(RunLoopTest, ATimerScheduledByAFiringTimerFiresWithinTheSameAdvanceWhenDue) {
  rt::Id first = makeTarget("First");
  rt::Id follower = makeTarget("Follower");
  rt::object_setIvar(first.get(), rt::class_getInstanceVariable(targetClass, "_follower"), follower);
  Timer::scheduledTimer(0.1, first, rt::sel_registerName("scheduleFollowUp"), nullptr, false);
  rt::Id late = makeTarget("Late");
  Timer::scheduledTimer(0.25, late, tickSelector, nullptr, false);

  // First fires at 0.1 and sets its follower for 0.2, still within this advance to 0.22. Late, at
  // 0.25, is left over.
  RunLoop::main().advance(0.22);
  EXPECT_EQ((std::vector<std::string>{"RunLoopTestFirst", "RunLoopTestFollower"}), firedTargets());
  ASSERT_EQ(2u, firings.size());
  EXPECT_DOUBLE_EQ(0.2, firings[1].time);  // 0.1 after its scheduler fired, not after the advance began
  EXPECT_EQ(1u, RunLoop::main().scheduledCount());
}

TEST_F(RunLoopTest, TheClockNeverGoesBack) {
  RunLoop::main().advance(1);
  // NaN needs its own check: it is neither above nor below zero, so a test for negative steps
  // alone would let it through into the clock.
  const double badSteps[] = {-1, 0, std::numeric_limits<double>::quiet_NaN()};
  for (double step : badSteps) {
    RunLoop::main().advance(step);
    EXPECT_EQ(1, RunLoop::main().now()) << step;
  }
  RunLoop::main().advanceTo(0.5);
  EXPECT_EQ(1, RunLoop::main().now());
  // An endless wait stops at the clock's last tick.
  RunLoop::main().advance(std::numeric_limits<double>::infinity());
  EXPECT_EQ(RunLoop::secondsOf(RunLoop::kLastTick), RunLoop::main().now());
}

// Seconds up to the clock's end are ticks to the nearest; anything from the end on is the last tick.
TEST_F(RunLoopTest, SecondsNearTheClocksEndKeepTheirTicks) {
  // A second is a million ticks. 1e300 seconds would be 1e306 ticks, far beyond a 64-bit integer,
  // and converting such a double is undefined in C++, so the limit has to apply before the
  // conversion.
  const std::pair<double, std::int64_t> cases[] = {
      {9007199254.0, 9007199254000000},
      {9007199254.5, 9007199254500000},
      {RunLoop::secondsOf(RunLoop::kLastTick), RunLoop::kLastTick},
      {1e300, RunLoop::kLastTick},
  };
  for (const auto& [seconds, ticks] : cases) EXPECT_EQ(RunLoop::ticksOf(seconds), ticks) << seconds;
}

// Waits add up as written, as a scenario's `wait` lines do, whatever their sum would be in binary
// fractions; a timer set after the first wait for the rest of them fires at that very moment.
TEST_F(RunLoopTest, WaitsAddUpExactly) {
  struct Case {
    std::vector<double> waits;
    double sum;
  };
  const Case cases[] = {
      {{0.1, 0.2}, 0.3},
      {{0.1, 0.2, 0.1}, 0.4},
      {{0.7, 0.1}, 0.8},
      {{1.1, 2.2}, 3.3},
      {{0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 1},
      {{0.6, 0.15, 0.05}, 0.8},
      {{1e-6, 2e-6}, 3e-6},
      {{0.0000014, 0.0000014}, 0.000002},  // each rounded to the microsecond
  };
  for (const Case& c : cases) {
    // The cases share one test, so each must start from a clock at zero and an empty list.
    RunLoop::main().reset();
    firings.clear();
    rt::Id target = makeTarget("Sum");
    RunLoop::main().advance(c.waits.front());
    // In binary 0.3 - 0.1 comes out slightly below 0.2. Rounded to ticks it is 200000, and added
    // to the 100000 already passed it gives 300000, exactly 0.3. In the last row 1.4 ticks round
    // to 1 and the remaining 0.6 also to 1, which makes the 2 wanted.
    auto timer = Timer::scheduledTimer(c.sum - c.waits.front(), target, tickSelector, nullptr, false);
    EXPECT_EQ(c.sum, timer->fireDate()) << c.sum;
    // Starts at the second wait, since the first was spent before the timer was set.
    for (std::size_t i = 1; i < c.waits.size(); ++i) RunLoop::main().advance(c.waits[i]);
    EXPECT_EQ(c.sum, RunLoop::main().now()) << c.sum;
    ASSERT_EQ(1u, firings.size()) << c.sum;
    EXPECT_EQ(c.sum, firings[0].time) << c.sum;
  }
}

TEST_F(RunLoopTest, AScheduledTimerHoldsItsTargetUntilItFires) {
  // A weak pointer observes the target without owning it. Once the inner block ends, the scheduled
  // timer is the only owner left, so expiry tells when the timer lets go.
  std::weak_ptr<rt::Object> watched;
  {
    rt::Id target = makeTarget("Held");
    watched = target;
    Timer::scheduledTimer(0.15, target, tickSelector, nullptr, false);
  }
  RunLoop::main().advance(0.1);
  EXPECT_FALSE(watched.expired());
  EXPECT_TRUE(firings.empty());
  RunLoop::main().advance(0.1);
  EXPECT_EQ(1u, firings.size());
  EXPECT_TRUE(watched.expired());
}

TEST_F(RunLoopTest, InvalidatingBeforeFiringCancelsTheTimerAndReleasesItsTarget) {
  std::weak_ptr<rt::Object> watched;
  std::shared_ptr<Timer> timer;
  {
    rt::Id target = makeTarget("Cancelled");
    watched = target;
    timer = Timer::scheduledTimer(0.15, target, tickSelector, nullptr, false);
  }
  EXPECT_TRUE(timer->isValid());
  timer->invalidate();
  EXPECT_FALSE(timer->isValid());
  // The test still holds the timer here, so it is the invalidation itself that gives up the
  // target, not the timer's destruction.
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(0u, RunLoop::main().scheduledCount());
  RunLoop::main().advance(1);
  EXPECT_TRUE(firings.empty());
  timer->invalidate();  // again: nothing
}

TEST_F(RunLoopTest, InvalidatingAFiredTimerIsHarmless) {
  rt::Id target = makeTarget("Fired");
  auto timer = Timer::scheduledTimer(0.15, target, tickSelector, nullptr, false);
  RunLoop::main().advance(0.2);
  ASSERT_EQ(1u, firings.size());
  EXPECT_FALSE(timer->isValid());
  timer->invalidate();
  // Firing by hand must respect validity too, otherwise the target would receive a second message.
  timer->fire();  // a fired one-shot timer sends nothing more
  RunLoop::main().advance(1);
  EXPECT_EQ(1u, firings.size());
}

TEST_F(RunLoopTest, AnActionThatTakesAnArgumentReceivesTheTimerWithItsUserInfo) {
  rt::Id target = makeTarget("WithArgument");
  rt::Id info = rt::make<rt::Object>();
  auto withArgument = Timer::scheduledTimer(0.1, target, tickWithTimerSelector, info, false);
  auto withoutArgument = Timer::scheduledTimer(0.2, target, tickSelector, info, false);
  RunLoop::main().advance(0.3);
  ASSERT_EQ(2u, firings.size());
  EXPECT_EQ(withArgument.get(), firings[0].timerArgument);
  EXPECT_EQ(info, firings[0].userInfo);
  // Whether the timer is passed depends on the action, not on the user info: this timer carries
  // the same info, but its action takes no argument.
  EXPECT_EQ(nullptr, firings[1].timerArgument);
}

TEST_F(RunLoopTest, ARepeatingTimerFiresEachIntervalUntilInvalidated) {
  rt::Id target = makeTarget("Repeating");
  std::weak_ptr<rt::Object> watched = target;
  auto timer = Timer::scheduledTimer(0.1, target, tickSelector, nullptr, true);
  // Gives up the test's own reference, so the repeating timer alone keeps the target alive between
  // firings.
  target.reset();
  // Firings fall at 0.1, 0.2 and 0.3; the next would be at 0.4. Unlike a one-shot timer, this one
  // keeps its target after firing.
  RunLoop::main().advance(0.35);
  EXPECT_EQ(3u, firings.size());
  EXPECT_FALSE(watched.expired());
  timer->invalidate();
  EXPECT_TRUE(watched.expired());
  RunLoop::main().advance(1);
  EXPECT_EQ(3u, firings.size());
}

TEST_F(RunLoopTest, TellsTheEarliestFireDate) {
  EXPECT_EQ(std::nullopt, RunLoop::main().nextFireDate());
  rt::Id target = makeTarget("Early");
  auto late = Timer::scheduledTimer(0.5, target, tickSelector, nullptr, false);
  auto early = Timer::scheduledTimer(0.2, target, tickSelector, nullptr, false);
  EXPECT_EQ(std::optional(0.2), RunLoop::main().nextFireDate());
  // An invalidated timer must stop counting at once, without the clock moving, so the later date
  // becomes the earliest.
  early->invalidate();
  EXPECT_EQ(std::optional(0.5), RunLoop::main().nextFireDate());
  RunLoop::main().advance(1);
  EXPECT_EQ(std::nullopt, RunLoop::main().nextFireDate());
}

TEST_F(RunLoopTest, ResetForgetsTimersAndRewindsTheClock) {
  rt::Id target = makeTarget("Forgotten");
  auto timer = Timer::scheduledTimer(0.1, target, tickSelector, nullptr, false);
  RunLoop::main().advance(0.05);
  RunLoop::main().reset();
  EXPECT_EQ(0, RunLoop::main().now());
  EXPECT_FALSE(timer->isValid());
  // The rewound clock passes 0.1 again, so a timer that had survived the reset would fire here.
  RunLoop::main().advance(1);
  EXPECT_TRUE(firings.empty());
}

// A timer that was never scheduled, or no longer is, cannot be put on the run loop by hand.
TEST_F(RunLoopTest, SchedulingAnInvalidTimerByHandIsIgnored) {
  rt::Id target = makeTarget("Stale");
  auto timer = Timer::scheduledTimer(0.1, target, tickSelector, nullptr, false);
  timer->invalidate();
  RunLoop::main().schedule(timer);
  // This timer is made directly and not through scheduledTimer, so it was never valid and has no
  // target to message.
  RunLoop::main().schedule(rt::make<Timer>());
  RunLoop::main().schedule(nullptr);
  EXPECT_EQ(0u, RunLoop::main().scheduledCount());
  RunLoop::main().advance(1);
  EXPECT_TRUE(firings.empty());
}

}  // namespace
