/*
 * Runs timers against a virtual clock counted in whole ticks. The ways of moving time all end in
 * advanceToTick, which picks the earliest due timer, brings the clock to its fire tick and fires
 * it until none is due, then settles on the target tick and tells the observers. A firing timer
 * may schedule or unschedule timers meanwhile.
 */
#include "foundation/RunLoop.h"

#include <algorithm>
#include <cmath>

#include "foundation/Timer.h"

namespace foundation {

RunLoop& RunLoop::main() {
  // Never destroyed: hosts and timers that outlive main may still reach it while they go.
  static RunLoop& loop = *new RunLoop;
  return loop;
}

std::int64_t RunLoop::ticksOf(double seconds) {
  // The negated test also catches NaN, which fails every ordered comparison.
  if (!(seconds > 0)) return 0;
  if (seconds >= secondsOf(kLastTick)) return kLastTick;
  return std::llround(seconds * kTicksPerSecond);
}

std::int64_t RunLoop::tickAfter(double seconds) const { return std::min(now_ + ticksOf(seconds), kLastTick); }

void RunLoop::advance(double seconds) { advanceToTick(tickAfter(seconds)); }

void RunLoop::advanceTo(double time) { advanceToTick(ticksOf(time)); }

void RunLoop::advanceToTick(std::int64_t tick) {
  tick = std::clamp(tick, now_, kLastTick);
  for (;;) {
    auto due = timers_.end();
    // The search starts afresh after each firing, since an action may change the list and leave
    // old iterators dangling.
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->timer->fireTick() > tick) continue;
      if (due == timers_.end() || it->timer->fireTick() < due->timer->fireTick() ||
          (it->timer->fireTick() == due->timer->fireTick() && it->order < due->order)) {
        due = it;
      }
    }
    if (due == timers_.end()) break;
    // Held here because firing can erase the entry.
    std::shared_ptr<Timer> timer = due->timer;
    now_ = std::max(now_, timer->fireTick());
    beginTurn();
    timer->fire();
  }
  now_ = tick;
  beginTurn();
  for (const Observer& observer : observers_) observer(now());
}

void RunLoop::schedule(std::shared_ptr<Timer> timer) {
  // An invalid timer would never leave the schedule: firing it does nothing.
  if (!timer || !timer->isValid()) return;
  // Scheduling again gives a new order number, so the timer goes behind others due at the same
  // tick.
  unschedule(timer.get());
  timers_.push_back(Entry{std::move(timer), nextOrder_++});
}

void RunLoop::unschedule(const Timer* timer) {
  std::erase_if(timers_, [timer](const Entry& entry) { return entry.timer.get() == timer; });
}

std::optional<double> RunLoop::nextFireDate() const {
  std::optional<std::int64_t> earliest;
  for (const Entry& entry : timers_) {
    if (!earliest || entry.timer->fireTick() < *earliest) earliest = entry.timer->fireTick();
  }
  if (!earliest) return std::nullopt;
  return secondsOf(*earliest);
}

void RunLoop::addObserver(Observer observer) { observers_.push_back(std::move(observer)); }

void RunLoop::reset() {
  // Moved out first: invalidate calls unschedule, which would otherwise erase from the list being
  // walked.
  auto timers = std::move(timers_);
  timers_.clear();
  for (const Entry& entry : timers) entry.timer->invalidate();
  now_ = 0;
  nextOrder_ = 0;
  beginTurn();
  for (const Observer& observer : observers_) observer(now());
}

}  // namespace foundation
