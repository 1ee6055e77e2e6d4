#pragma once

// The view toolkit (UIKit, QuartzCore) as the extension uses it. All of it is used on the main thread.
#include <stdint.h>

#include "base/Callback.h"
#include "base/Optional.h"
#include "base/Text.h"
#include "base/Vector.h"
#include "toolkit/Foundation.h"
#include "toolkit/Geometry.h"
#include "toolkit/Runtime.h"

namespace tk {

// --- colours and fonts: plain values, made into the platform's objects where they are set ---
struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 0;
  static constexpr Color colorWithRed(double r, double g, double b, double a) { return {r, g, b, a}; }
  static constexpr Color whiteColor() { return {1, 1, 1, 1}; }
  static constexpr Color blackColor() { return {0, 0, 0, 1}; }
  static constexpr Color grayColor() { return {0.5, 0.5, 0.5, 1}; }
  friend constexpr bool operator==(const Color& a, const Color& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
  }
};

struct Font {
  double pointSize = 0;
  static constexpr Font systemFontOfSize(double size) { return {size}; }
};

inline constexpr unsigned kControlEventTouchUpInside = 1u << 6;
inline constexpr unsigned kControlStateNormal = 0;
inline constexpr int kTextAlignmentCenter = 1;

// --- images and layers ---
class Image : public Ref {
 public:
  Image() = default;
  explicit Image(Ref ref) : Ref(static_cast<Ref&&>(ref)) {}
  // Nothing for a missing file or undecodable data.
  static Image imageWithContentsOfFile(const char* path);
  static Image imageWithData(const Data& data);
};

class Layer : public Ref {
 public:
  Layer() = default;
  explicit Layer(Ref ref) : Ref(static_cast<Ref&&>(ref)) {}
  // A new layer (CALayer layer).
  static Layer layer();
  void setFrame(const Rect& frame) const;
  // The image's bitmap as the layer's contents, stretched.
  void setContents(Image image) const;
  // Shows this layer only where the mask's alpha is opaque.
  void setMask(Layer mask) const;
};

// --- views ---
class View : public Object {
 public:
  View() = default;
  explicit View(Ref ref) : Object(static_cast<Ref&&>(ref)) {}
  // Nothing when the object is not a view.
  static View cast(const Object& object);

  Rect frame() const;
  void setFrame(const Rect& frame) const;
  Point center() const;
  void setCenter(const Point& center) const;
  double alpha() const;
  void setAlpha(double alpha) const;
  long tag() const;
  void setTag(long tag) const;
  void setBackgroundColor(const Color& color) const;

  View superview() const;
  // An ordered snapshot.
  Vector<View> subviews() const;
  // The subviews one at a time, bottom first, for reading a few of many; an index past the end gives
  // nothing.
  size_t subviewCount() const;
  View subviewAtIndex(size_t index) const;
  // Appends the view as the last, topmost subview.
  void addSubview(View view) const;
  // Harmless on a detached view.
  void removeFromSuperview() const;

  Layer layer() const;

  void setIsAccessibilityElement(bool element) const;
  Optional<Text> accessibilityLabel() const;
  void setAccessibilityLabel(const Optional<Text>& label) const;

  // Both return at once: the changes run before the call returns (the properties they set take their new
  // values at once, only the display follows), so the callback and its context are only borrowed.
  static void animateWithDuration(double duration, Callback animations);
  // With the completion left out (nil).
  static void animateWithDuration(double duration, double delay, double dampingRatio, double velocity,
                                  unsigned options, Callback animations);
};

class ScrollView : public View {
 public:
  ScrollView() = default;
  explicit ScrollView(Ref ref) : View(static_cast<Ref&&>(ref)) {}
  // Nothing when the object is not a scroll view.
  static ScrollView cast(const Object& object);

  Point contentOffset() const;
  // Immediate, not animated.
  void setContentOffset(const Point& offset) const;
  void setContentSize(const Size& size) const;
  bool isScrollEnabled() const;
  void setScrollEnabled(bool enabled) const;
  void setShowsHorizontalScrollIndicator(bool shows) const;
};

class Button : public View {
 public:
  Button() = default;
  explicit Button(Ref ref) : View(static_cast<Ref&&>(ref)) {}
  // A new plain button (UIButton) with the frame.
  static Button buttonWithFrame(const Rect& frame);

  // Each tap sends the action to the target (with the button as argument if the action takes one).
  void addTarget(const Object& target, Selector action, unsigned events) const;
  void setImage(Image image, unsigned state) const;
  void setTitle(const Optional<Text>& title, unsigned state) const;
  void setTitleColor(const Color& color, unsigned state) const;
  void setAdjustsImageWhenHighlighted(bool adjusts) const;
};

class Label : public View {
 public:
  Label() = default;
  explicit Label(Ref ref) : View(static_cast<Ref&&>(ref)) {}
  static Label labelWithFrame(const Rect& frame);

  void setText(const Optional<Text>& text) const;
  void setTextColor(const Color& color) const;
  void setFont(const Font& font) const;
  void setTextAlignment(int alignment) const;
};

// The main screen's bounds: its portrait width and height whatever the orientation.
Rect mainScreenBounds();

// The view of a view controller (loading it if needed); nothing when the object is not a controller.
View viewOfController(const Object& controller);

// --- timers ---
class Timer : public Ref {
 public:
  Timer() = default;
  explicit Timer(Ref ref) : Ref(static_cast<Ref&&>(ref)) {}
  // Fires on the main run loop, sending the selector (which takes no argument) to the target; keeps the
  // target until then.
  static Timer scheduledTimerWithTimeInterval(double interval, const Object& target, Selector selector,
                                              bool repeats);
  // Harmless on a fired timer.
  void invalidate() const;
};

}  // namespace tk
