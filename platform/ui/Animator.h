#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class View;

enum class AnimatedProperty { Center, Size, Alpha };
using AnimatedValue = std::array<double, 2>;

// How an animation's progress follows time.
struct AnimationCurve {
  enum class Kind { EaseInOut, Spring };
  Kind kind = Kind::EaseInOut;
  double dampingRatio = 1;
  double initialVelocity = 0;

  // Progress at a fraction of the duration, 0 at 0 and 1 at 1; a spring may pass 1 on the way.
  double progress(double fraction, double duration) const;
};

// The running animations of the toolkit on the virtual clock. One record per (view, property): a new
// animation of the same property takes over from the value shown at that moment; a change made
// outside any animation ends the property's animation at once. A record holds its view until it ends.
class Animator {
 public:
  static Animator& shared();

  // Runs the changes as one animation.
  void animate(double duration, double delay, AnimationCurve curve, unsigned options,
               const std::function<void()>& changes, std::function<void(bool)> completion);

  // Told by a view before one of its animatable properties changes.
  void willChange(View& view, AnimatedProperty property, const AnimatedValue& oldModel);

  // The value shown at a moment, given the model value.
  AnimatedValue shown(const View& view, AnimatedProperty property, const AnimatedValue& model, double now) const;
  bool isAnimating(const View& view, double now, bool* allowsInteraction) const;
  // The end of the last running animation of the view that was started without the allow-interaction
  // option (until then the view takes no touches), or nothing when none runs.
  std::optional<double> refusesTouchesUntil(const View& view, double now) const;
  // The earliest end among the animations not yet collected (it may have passed), or nothing.
  std::optional<double> nextEnd() const;

  // Ends the animations that are over by this time, running their completions.
  void collect(double now);
  // Forgets every animation (a fresh device).
  void reset();
  std::size_t runningCount() const { return records_.size(); }

 private:
  struct Group {
    std::function<void(bool)> completion;
    double end = 0;
    int pending = 0;
  };
  struct Record {
    std::shared_ptr<View> view;
    AnimatedProperty property;
    AnimatedValue from;
    AnimatedValue to;
    double start = 0;
    double delay = 0;
    double duration = 0;
    // The moment the clock shows when start, delay and duration have passed.
    double end = 0;
    AnimationCurve curve;
    unsigned options = 0;
    std::shared_ptr<Group> group;
  };
  struct Change {
    View* view;
    AnimatedProperty property;
    AnimatedValue oldModel;
  };
  struct Context {
    std::vector<Change> changes;
  };

  Record* find(const View& view, AnimatedProperty property);
  const Record* find(const View& view, AnimatedProperty property) const;
  static AnimatedValue valueAt(const Record& record, double now);
  static AnimatedValue modelValue(const View& view, AnimatedProperty property);
  void finish(Record& record, bool finished);

  std::vector<Record> records_;
  std::vector<Context> contexts_;
};

}  // namespace ui
