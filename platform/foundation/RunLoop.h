#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The main run loop and its virtual clock. Time moves only when advanced: tests, scenarios and the
// play window decide how far. Due timers fire in fire order while the clock advances.
namespace foundation {

class Timer;

class RunLoop {
 public:
  static RunLoop& main();

  double now() const { return now_; }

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
  double now_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::uint64_t turn_ = 0;
};

}  // namespace foundation
