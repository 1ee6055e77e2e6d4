#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The main run loop and its virtual clock. Time moves only when advanced: tests, scenarios and the
// play window decide how far. Due timers fire in fire order while the clock advances.
//
// The clock counts whole ticks of a microsecond, so that moves add up exactly as written (0.1 s and then
// 0.2 s make 0.3 s, not 0.30000000000000004); seconds given are rounded to the nearest tick, and seconds
// handed out are the count of ticks divided once. Equal counts give equal seconds, so moments worked out
// on the clock compare as their counts do.
namespace foundation {

class Timer;

class RunLoop {
 public:
  static constexpr std::int64_t kTicksPerSecond = 1'000'000;
  // About 285 years: every count up to it is exact in a double.
  static constexpr std::int64_t kLastTick = std::int64_t{1} << 53;

  // Seconds as ticks, rounded to the nearest; negative and NaN are 0, anything beyond kLastTick is it.
  static std::int64_t ticksOf(double seconds);
  static double secondsOf(std::int64_t ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }

  static RunLoop& main();

  double now() const { return secondsOf(now_); }
  std::int64_t nowTicks() const { return now_; }
  // The moment `seconds` after now, as the clock will show it on reaching it.
  double later(double seconds) const { return secondsOf(tickAfter(seconds)); }
  std::int64_t tickAfter(double seconds) const;

  // Each thing the loop hands to the process (an event from the host, a timer firing, a move of the
  // clock) is a turn of its own. Within one turn the device's files are taken not to change under the
  // code handling it, which lets caches trust what they checked earlier in the same turn.
  std::uint64_t turn() const { return turn_; }
  void beginTurn() { ++turn_; }

  // Moves the clock forward by seconds (negative and NaN count as 0), firing every timer that falls
  // due on the way, in fire order; a timer scheduled by a firing timer fires too if it falls due
  // within the same advance. Observers run after the clock has reached its new time.
  void advance(double seconds);
  void advanceTo(double time);
  void advanceToTick(std::int64_t tick);

  // Scheduling holds the timer until it fires for the last time or is invalidated.
  void schedule(std::shared_ptr<Timer> timer);
  void unschedule(const Timer* timer);
  std::size_t scheduledCount() const { return timers_.size(); }
  // The earliest fire date among the scheduled timers, or nothing.
  std::optional<double> nextFireDate() const;

  using Observer = std::function<void(double now)>;
  void addObserver(Observer observer);

  // Back to time 0 with no timers (observers stay): a fresh device.
  void reset();

 private:
  struct Entry {
    std::shared_ptr<Timer> timer;
    std::uint64_t order;
  };
  std::vector<Entry> timers_;
  std::vector<Observer> observers_;
  std::int64_t now_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::uint64_t turn_ = 0;
};

}  // namespace foundation
