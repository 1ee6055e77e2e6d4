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

void RunLoop::advance(double seconds) {
  if (!(seconds > 0)) seconds = 0;
  advanceTo(now_ + seconds);
}

void RunLoop::advanceTo(double time) {
  if (!(time >= now_)) time = now_;
  for (;;) {
    auto due = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->timer->fireDate() > time) continue;
      if (due == timers_.end() || it->timer->fireDate() < due->timer->fireDate() ||
          (it->timer->fireDate() == due->timer->fireDate() && it->order < due->order)) {
        due = it;
      }
    }
    if (due == timers_.end()) break;
    std::shared_ptr<Timer> timer = due->timer;
    now_ = std::max(now_, timer->fireDate());
    beginTurn();
    timer->fire();
  }
  now_ = time;
  beginTurn();
  for (const Observer& observer : observers_) observer(now_);
}

void RunLoop::schedule(std::shared_ptr<Timer> timer) {
  // An invalid timer would never leave the schedule: firing it does nothing.
  if (!timer || !timer->isValid()) return;
  unschedule(timer.get());
  timers_.push_back(Entry{std::move(timer), nextOrder_++});
}

void RunLoop::unschedule(const Timer* timer) {
  std::erase_if(timers_, [timer](const Entry& entry) { return entry.timer.get() == timer; });
}

std::optional<double> RunLoop::nextFireDate() const {
  std::optional<double> earliest;
  for (const Entry& entry : timers_) {
    if (!earliest || entry.timer->fireDate() < *earliest) earliest = entry.timer->fireDate();
  }
  return earliest;
}

void RunLoop::addObserver(Observer observer) { observers_.push_back(std::move(observer)); }

void RunLoop::reset() {
  auto timers = std::move(timers_);
  timers_.clear();
  for (const Entry& entry : timers) entry.timer->invalidate();
  now_ = 0;
  nextOrder_ = 0;
  beginTurn();
  for (const Observer& observer : observers_) observer(now_);
}

}  // namespace foundation
