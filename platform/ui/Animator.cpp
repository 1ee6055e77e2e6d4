/*
 * Turns property changes made inside an animation block into timed records, and answers what a
 * property looks like at a given time. animate opens a context and runs the block, willChange
 * notes old values there, and animate then builds records from the shown value to the new model
 * value. The model holds its target from the start; only the shown value moves. Records of one
 * block share a group, whose completion runs once the last of them ends, by time in collect or by
 * a later change.
 */
#include "ui/Animator.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "foundation/RunLoop.h"
#include "runtime/Object.h"
#include "ui/View.h"

namespace ui {

namespace {

// The cubic Bézier (0.42, 0, 0.58, 1) of the platform's ease-in-out, solved for x by bisection.
double easeInOut(double x) {
  // The end points are fixed at 0 and 1, so only the two inner control values are passed.
  auto bezier = [](double t, double p1, double p2) {
    double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
  };
  double lo = 0;
  double hi = 1;
  double t = x;
  // Forty halvings narrow t to about 1e-12. This works because the curve's x rises steadily with
  // t.
  for (int i = 0; i < 40; ++i) {
    t = (lo + hi) / 2;
    if (bezier(t, 0.42, 0.58) < x) {
      lo = t;
    } else {
      hi = t;
    }
  }
  // The same t now gives the height: x = 0.5 leads to t = 0.5 and 0.375 + 0.125 = 0.5.
  return bezier(t, 0, 1);
}

// A damped spring from 0 to 1 whose oscillation has died down (to 0.1 %) by the end of the duration.
double spring(double time, double duration, double damping, double velocity) {
  double zeta = std::clamp(damping, 0.01, 1.0);
  // Chosen so that zeta * omega * duration = ln 1000, making the decay 1/1000 at the end. Damping
  // 0.5 over 1 second gives omega of about 13.8.
  double omega = std::log(1000.0) / (zeta * duration);
  double decay = std::exp(-zeta * omega * time);
  // Near critical damping omegaD approaches 0 and would be a divisor below, so the form without
  // oscillation is used.
  if (zeta >= 0.999) return 1 - decay * (1 + (omega - velocity) * time);
  double omegaD = omega * std::sqrt(1 - zeta * zeta);
  // At time 0 this is 0 with a slope equal to velocity; with damping below 1 it can pass 1 and
  // swing back.
  return 1 + decay * (-std::cos(omegaD * time) + (velocity - zeta * omega) / omegaD * std::sin(omegaD * time));
}

}  // namespace

double AnimationCurve::progress(double fraction, double duration) const {
  // Written as a negation so that NaN also gives 0, as does the time before the delay is over.
  if (!(fraction > 0)) return 0;
  // Lands on exactly 1, without the small remainder the spring formula leaves.
  if (fraction >= 1) return 1;
  if (kind == Kind::EaseInOut) return easeInOut(fraction);
  return spring(fraction * duration, duration, dampingRatio, initialVelocity);
}

Animator& Animator::shared() {
  static Animator& animator = *new Animator;  // never destroyed, like the other platform singletons
  // A static initialiser runs once, so the run loop gets one observer however often shared() is
  // called.
  static bool observing = [] {
    foundation::RunLoop::main().addObserver([](double now) { Animator::shared().collect(now); });
    return true;
  }();
  (void)observing;
  return animator;
}

void Animator::animate(double duration, double delay, AnimationCurve curve, unsigned options,
                       const std::function<void()>& changes, std::function<void(bool)> completion) {
  [[maybe_unused]] const std::size_t openBlocks = contexts_.size();
  contexts_.push_back(Context{});
  if (changes) changes();
  assert(contexts_.size() == openBlocks + 1 && "animation blocks opened inside this one have all closed");
  // Read only now, since nested blocks may have grown contexts_ meanwhile. It is closed before any
  // completion below runs, so changes made by a completion don't join this block.
  Context context = std::move(contexts_.back());
  contexts_.pop_back();

  const foundation::RunLoop& clock = foundation::RunLoop::main();
  double now = clock.now();
  // The negated test turns NaN as well as negative values into 0.
  if (!(duration > 0)) duration = 0;
  if (!(delay > 0)) delay = 0;
  auto group = std::make_shared<Group>();
  group->completion = std::move(completion);
  // On the clock's own ticks, so that waiting out the duration as written reaches the end exactly.
  group->end = clock.later(delay + duration);

  for (const Change& change : context.changes) {
    View& view = *change.view;
    // Must be read before the old record goes: an alpha halfway from 0 to 1 that is sent back to 0
    // starts from 0.5, without a jump.
    AnimatedValue from = shown(view, change.property, change.oldModel, now);
    AnimatedValue to = modelValue(view, change.property);
    if (Record* old = find(view, change.property)) finish(*old, false);
    std::erase_if(records_, [&](const Record& r) { return r.view.get() == &view && r.property == change.property; });
    // Nothing to play: the model value shows at once and pending isn't raised.
    if (duration == 0 && delay == 0) continue;
    records_.push_back(
        Record{rt::ref(&view), change.property, from, to, now, delay, duration, group->end, curve, options, group});
    ++group->pending;
  }
  // Reached with no records, for instance when the block changed nothing; the completion then runs
  // before animate returns, whatever the duration.
  if (group->pending == 0 && group->completion) {
    auto done = std::move(group->completion);
    done(true);
  }
}

void Animator::willChange(View& view, AnimatedProperty property, const AnimatedValue& oldModel) {
  if (contexts_.empty()) {
    // A change outside any animation ends that property's animation: the new value shows at once.
    if (Record* record = find(view, property)) {
      finish(*record, false);
      std::erase_if(records_, [&](const Record& r) { return r.view.get() == &view && r.property == property; });
    }
    return;
  }
  auto& changes = contexts_.back().changes;
  for (const Change& change : changes) {
    // The first old value wins: alpha set from 0 to 0.3 and then to 1 in one block animates from
    // 0, and animate reads the 1 afterwards.
    if (change.view == &view && change.property == property) return;
  }
  changes.push_back(Change{&view, property, oldModel});
}

Animator::Record* Animator::find(const View& view, AnimatedProperty property) {
  // At most one record matches, because animate erases the pair's old record before adding a new
  // one.
  for (Record& record : records_) {
    if (record.view.get() == &view && record.property == property) return &record;
  }
  return nullptr;
}

const Animator::Record* Animator::find(const View& view, AnimatedProperty property) const {
  for (const Record& record : records_) {
    if (record.view.get() == &view && record.property == property) return &record;
  }
  return nullptr;
}

AnimatedValue Animator::valueAt(const Record& record, double now) {
  double elapsed = now - record.start - record.delay;
  // With start 10, delay 1 and duration 2, time 12 gives elapsed 1 and fraction 0.5.
  double fraction = record.duration > 0 ? elapsed / record.duration : 1;
  double p = record.curve.progress(fraction, record.duration);
  return {record.from[0] + (record.to[0] - record.from[0]) * p, record.from[1] + (record.to[1] - record.from[1]) * p};
}

AnimatedValue Animator::modelValue(const View& view, AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::Center:
      return {view.center().x, view.center().y};
    case AnimatedProperty::Size:
      return {view.bounds().width(), view.bounds().height()};
    case AnimatedProperty::Alpha:
      // Alpha uses only the first number; the second stays 0 at both ends and so interpolates to
      // 0.
      return {view.alpha(), 0};
  }
  return {0, 0};
}

AnimatedValue Animator::shown(const View& view, AnimatedProperty property, const AnimatedValue& model,
                              double now) const {
  const Record* record = find(view, property);
  // A record past its end is ignored even if collect hasn't removed it yet.
  if (!record || now >= record->end) return model;
  return valueAt(*record, now);
}

bool Animator::isAnimating(const View& view, double now, bool* allowsInteraction) const {
  bool animating = false;
  bool allows = true;
  for (const Record& record : records_) {
    if (record.view.get() != &view || now >= record.end) continue;
    animating = true;
    // One running animation without the option is enough to make this false.
    allows = allows && (record.options & kAnimationOptionAllowUserInteraction);
  }
  if (allowsInteraction) *allowsInteraction = animating && allows;
  return animating;
}

std::optional<double> Animator::refusesTouchesUntil(const View& view, double now) const {
  std::optional<double> until;
  for (const Record& record : records_) {
    if (record.view.get() != &view || now >= record.end ||
        (record.options & kAnimationOptionAllowUserInteraction)) {
      continue;
    }
    // Keeps the latest end: refusing animations that end at 3 and 5 give 5, and none gives no
    // value.
    if (!until || record.end > *until) until = record.end;
  }
  return until;
}

std::optional<double> Animator::nextEnd() const {
  std::optional<double> earliest;
  for (const Record& record : records_) {
    // Records past their end but not yet collected count too, so the result can lie before the
    // current time.
    if (!earliest || record.end < *earliest) earliest = record.end;
  }
  return earliest;
}

void Animator::finish(Record& record, bool finished) {
  if (!record.group) return;
  // Taking the group out of the record makes a second finish on it do nothing, so it is counted
  // off once.
  auto group = std::move(record.group);
  if (--group->pending == 0 && group->completion) {
    auto done = std::move(group->completion);
    done(finished);
  }
}

void Animator::collect(double now) {
  std::vector<Record> ended;
  for (auto it = records_.begin(); it != records_.end();) {
    if (now >= it->end) {
      // Ended records are set aside and finished after the loop, because a completion may start
      // animations and change records_ under the iterator.
      ended.push_back(std::move(*it));
      it = records_.erase(it);
    } else {
      ++it;
    }
  }
  for (Record& record : ended) finish(record, true);
}

void Animator::reset() {
  assert(contexts_.empty() && "the animator is not reset inside an animation block");
  // Held until the function returns, so the views are released when records_ is already empty.
  // Completions of dropped records are not called.
  auto records = std::move(records_);
  records_.clear();
  contexts_.clear();
}

}  // namespace ui
