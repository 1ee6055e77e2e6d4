/*
 * Carries a timer from scheduling to its end. scheduledTimer sets the first fire tick from the
 * main run loop's clock and hands the timer over; the loop then calls fire when it is due. Firing
 * settles the timer's next state before sending the selector, so the action sees it already moved
 * on or invalid.
 */
#include "foundation/Timer.h"

#include <algorithm>
#include <cassert>

#include "foundation/RunLoop.h"
#include "runtime/Runtime.h"

namespace foundation {

rt::Class* Timer::staticClass() {
  static rt::Class* cls = rt::registerClass("NSTimer", rt::Object::staticClass());
  return cls;
}

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, rt::Id target, rt::SEL selector, rt::Id userInfo,
                                             bool repeats) {
  auto timer = rt::make<Timer>();
  // Written so that NaN takes the default too.
  if (!(interval > 0)) interval = 0.0001;
  timer->interval_ = std::max<std::int64_t>(RunLoop::ticksOf(interval), 1);
  timer->fireTick_ = RunLoop::main().nowTicks() + timer->interval_;
  timer->repeats_ = repeats;
  timer->valid_ = true;
  timer->target_ = std::move(target);
  timer->selector_ = selector;
  timer->userInfo_ = std::move(userInfo);
  RunLoop::main().schedule(timer);
  return timer;
}

double Timer::fireDate() const { return RunLoop::secondsOf(fireTick_); }

double Timer::timeInterval() const { return RunLoop::secondsOf(interval_); }

void Timer::invalidate() {
  if (!valid_) return;
  valid_ = false;
  // Keep ourselves alive while the run loop lets go of us.
  auto self = rt::ref(this);
  RunLoop::main().unschedule(this);
  target_.reset();
  userInfo_.reset();
}

void Timer::fire() {
  if (!valid_) return;
  assert((repeats_ || !fired_) && "a timer that does not repeat fires at most once");
  fired_ = true;
  auto self = rt::ref(this);
  // This copy keeps the target alive if the action invalidates the timer, which resets target_.
  rt::Id target = target_;
  if (repeats_) {
    const std::int64_t now = RunLoop::main().nowTicks();
    fireTick_ += interval_;
    // Missed firings are skipped: with interval 10, fire tick 100 and the clock at 135, 110 has
    // passed, so 145 is next.
    if (fireTick_ <= now) fireTick_ = now + interval_;
  } else {
    // Done before the action runs, but the action may still read the user info.
    valid_ = false;
    RunLoop::main().unschedule(this);
  }
  if (rt::sel_takesArgument(selector_)) {
    rt::msgSend<void, rt::Object*>(target.get(), selector_, this);
  } else {
    rt::msgSend<void>(target.get(), selector_);
  }
  if (valid_) return;
  target_.reset();
  userInfo_.reset();
}

}  // namespace foundation
