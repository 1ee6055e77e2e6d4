#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/Geometry.h"
#include "runtime/Object.h"
#include "ui/AccessibilityTraits.h"
#include "ui/Color.h"
#include "ui/Layer.h"

namespace ui {

class View;
class SubviewIndex;
using ViewPtr = std::shared_ptr<View>;

// Animation options.
inline constexpr unsigned kAnimationOptionAllowUserInteraction = 1u << 1;

// A rectangle of the view tree. A parent owns its subviews, which are kept in order, the last one
// topmost; the superview is a weak back reference. Geometry is held as a centre and bounds, as the
// platform does: the frame is derived, and a scroll view's content offset is its bounds origin.
//
// Property changes made inside an animation block take their new (model) values at once; the
// animator records how the shown value travels from its old shown value to the new one.
class View : public rt::Object {
 public:
  static rt::Class* staticClass();

  View();
  explicit View(const foundation::Rect& frame);
  ~View() override;

  // Geometry (model values).
  foundation::Rect frame() const;
  void setFrame(const foundation::Rect& frame);
  foundation::Point center() const { return center_; }
  void setCenter(const foundation::Point& center);
  foundation::Rect bounds() const { return {boundsOrigin_, size_}; }
  void setBounds(const foundation::Rect& bounds);

  double alpha() const { return alpha_; }
  void setAlpha(double alpha);  // kept as given, outside 0 to 1 too
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
  long tag() const { return tag_; }
  void setTag(long tag) { tag_ = tag; }
  const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> color) { backgroundColor_ = color; }

  // Accessibility: what a screen reader is told about the view. Until set, each property answers the
  // view's default: a plain view is no element, has no label and no traits; a button with a title and
  // a label with text are elements labelled with that text (see Button and Label). Setting the label
  // to nothing goes back to the default label; set "" for none.
  std::optional<std::string> accessibilityLabel() const;
  void setAccessibilityLabel(std::optional<std::string> label) { accessibilityLabel_ = std::move(label); }
  bool isAccessibilityElement() const;
  void setIsAccessibilityElement(bool element) { isAccessibilityElement_ = element; }
  AccessibilityTraits accessibilityTraits() const;
  void setAccessibilityTraits(AccessibilityTraits traits) { accessibilityTraits_ = traits; }
  // True hides the view and its whole subtree from a screen reader.
  bool accessibilityElementsHidden() const { return accessibilityElementsHidden_; }
  void setAccessibilityElementsHidden(bool hidden) { accessibilityElementsHidden_ = hidden; }

  // The view's layer, made on first use.
  Layer& layer();
  const std::shared_ptr<Layer>& layerIfAny() const { return layer_; }

  // The tree.
  std::vector<ViewPtr> subviews() const;  // a snapshot
  // The subviews in place, bottom first, valid until the list changes; removing the first or last one
  // takes constant time on average.
  std::span<const ViewPtr> subviewList() const {
    return std::span<const ViewPtr>(subviews_).subspan(removedInFront_);
  }
  ViewPtr superview() const { return superview_.lock(); }
  void addSubview(const ViewPtr& view);  // appends as topmost, moving it from any former parent
  void removeFromSuperview();            // harmless on a detached view
  bool isDescendantOf(const View* ancestor) const;

  // Shown values at a moment of the virtual clock (the model values when nothing animates them).
  foundation::Point shownCenter(double now) const;
  foundation::Size shownSize(double now) const;
  double shownAlpha(double now) const;
  foundation::Rect shownFrame(double now) const;
  // True while an animation of one of this view's properties runs; allowsInteraction tells whether
  // every running one was started with kAnimationOptionAllowUserInteraction.
  bool isAnimating(double now, bool* allowsInteraction = nullptr) const;

  // Touches: the deepest view that takes a touch at a point of this view's coordinate space.
  // Hidden views, views with interaction off or alpha below 0.01 and views in a running animation
  // started without the allow-interaction option take none, nor do their subviews; a point outside a
  // view's bounds misses it and its subviews; topmost subviews are tried first. A view with many
  // subviews keeps them indexed by position, so a touch costs about the same on a row of any length.
  View* hitTest(const foundation::Point& point, double now);
  // The view a touch would reach if nothing were moving: hitTest with running animations refusing
  // nothing. Tools use it to tell why a touch missed what it aimed at.
  View* hitTestIgnoringAnimations(const foundation::Point& point, double now);
  // Converts a point of this view's coordinate space into a subview's (model geometry).
  foundation::Point convertToSubview(const foundation::Point& point, const View& subview) const;
  // Converts a point of this view's coordinate space into the coordinate space of its top ancestor.
  foundation::Point convertToRoot(const foundation::Point& point) const;
  // Called when a touch that began and ended on this view is lifted inside it.
  virtual void touchUpInside() {}

  // Timed animation with the default ease-in-out curve and no options.
  static void animateWithDuration(double duration, const std::function<void()>& animations);
  // Spring animation.
  static void animateWithDuration(double duration, double delay, double dampingRatio, double velocity,
                                  unsigned options, const std::function<void()>& animations,
                                  std::function<void(bool)> completion);

 private:
  foundation::Point center_;
  foundation::Point boundsOrigin_;
  foundation::Size size_;
  double alpha_ = 1;
  bool hidden_ = false;
  bool userInteractionEnabled_ = true;
  bool clipsToBounds_ = false;
  long tag_ = 0;
  std::optional<Color> backgroundColor_;
  std::shared_ptr<Layer> layer_;
  // Accessibility settings; an empty optional answers the default.
  std::optional<std::string> accessibilityLabel_;
  std::optional<AccessibilityTraits> accessibilityTraits_;
  std::optional<bool> isAccessibilityElement_;
  bool accessibilityElementsHidden_ = false;
  // The subviews after the first removedInFront_ slots, which are empty: removing the first subview only
  // moves that boundary, and the slots are given back once they are half the list.
  std::vector<ViewPtr> subviews_;
  std::size_t removedInFront_ = 0;
  std::weak_ptr<View> superview_;
  // Made by the first hit test among many subviews; dropped when the last subview goes.
  std::unique_ptr<SubviewIndex> subviewIndex_;

  void tellSuperviewMoved() const;
  View* findTouched(const foundation::Point& point, double now, bool animationsRefuse);
  // Removes a subview from the list and hands it over; null when it is not there.
  ViewPtr takeSubview(const View& child);

 protected:
  // For subclasses whose bounds origin is their own (the scroll view's content offset).
  void setBoundsOrigin(const foundation::Point& origin);
  // The accessibility defaults of the view's kind.
  virtual bool defaultIsAccessibilityElement() const { return false; }
  virtual std::optional<std::string> defaultAccessibilityLabel() const { return std::nullopt; }
  virtual AccessibilityTraits defaultAccessibilityTraits() const { return kAccessibilityTraitNone; }
};

}  // namespace ui
