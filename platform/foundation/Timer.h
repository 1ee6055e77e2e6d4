#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Object.h"

// A timer of the main run loop. A scheduled timer holds its target until it has fired for the last
// time or is invalidated; invalidating a fired or invalid timer does nothing.
namespace foundation {

class Timer : public rt::Object {
 public:
  static rt::Class* staticClass();

  // Schedules a timer on the main run loop. The selector is sent to the target with the timer as
  // argument when it takes one, or with none. The interval is rounded to the clock's ticks; a
  // non-positive interval counts as 0.1 ms, and any other is at least one tick.
  static std::shared_ptr<Timer> scheduledTimer(double interval, rt::Id target, rt::SEL selector, rt::Id userInfo,
                                               bool repeats);

  void invalidate();
  bool isValid() const { return valid_; }
  double fireDate() const;
  std::int64_t fireTick() const { return fireTick_; }
  double timeInterval() const;
  const rt::Id& userInfo() const { return userInfo_; }
  const rt::Id& target() const { return target_; }

  // Sends the action now, as the run loop does when the timer falls due.
  void fire();

 private:
  std::int64_t interval_ = 0;
  std::int64_t fireTick_ = 0;
  bool repeats_ = false;
  bool valid_ = false;
  bool fired_ = false;
  rt::Id target_;
  rt::SEL selector_ = nullptr;
  rt::Id userInfo_;
};

}  // namespace foundation
