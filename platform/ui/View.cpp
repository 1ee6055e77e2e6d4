/*
 * Keeps a view's geometry, its place in the tree and the search for the view under a touch. The
 * centre, size and bounds origin are stored, and the frame is worked out from them. Setters hand
 * the Animator the old value before storing the new one, so the fields hold final values while the
 * shown functions ask the Animator about a given moment. Superviews hold their subviews strongly
 * and are pointed back to weakly. Geometry changes are passed on to the superview's SubviewIndex,
 * which hit testing builds for long rows.
 */
#include "ui/View.h"

#include <algorithm>
#include <cassert>

#include "foundation/RunLoop.h"
#include "runtime/Runtime.h"
#include "ui/Animator.h"
#include "ui/SubviewIndex.h"

namespace ui {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

// Below this many subviews a hit test simply tries them all.
constexpr std::size_t kIndexedSubviews = 64;

}  // namespace

rt::Class* View::staticClass() {
  static rt::Class* cls = rt::registerClass("UIView", rt::Object::staticClass());
  return cls;
}

View::View() = default;

View::View(const Rect& frame) : center_(frame.center()), size_(frame.size) {}

View::~View() = default;

std::vector<ViewPtr> View::subviews() const {
  std::span<const ViewPtr> list = subviewList();
  return {list.begin(), list.end()};
}

// A centre x of 50 and a width of 20 put the left edge at 40.
Rect View::frame() const {
  return {center_.x - size_.width * 0.5, center_.y - size_.height * 0.5, size_.width, size_.height};
}

// Setting the centre reports the move while the old size still stands, so a size change must be
// reported again for the index to see the final frame.
void View::setFrame(const Rect& frame) {
  setCenter(frame.center());
  if (frame.size != size_) {
    Animator::shared().willChange(*this, AnimatedProperty::Size, {size_.width, size_.height});
    size_ = frame.size;
    tellSuperviewMoved();
  }
}

void View::setCenter(const Point& center) {
  Animator::shared().willChange(*this, AnimatedProperty::Center, {center_.x, center_.y});
  center_ = center;
  tellSuperviewMoved();
}

// The centre stays put, so a new size grows the frame both ways: centred on 50, going from width
// 20 to 40 moves the left edge from 40 to 30. The origin changes without telling the Animator.
void View::setBounds(const Rect& bounds) {
  boundsOrigin_ = bounds.origin;
  if (bounds.size != size_) {
    Animator::shared().willChange(*this, AnimatedProperty::Size, {size_.width, size_.height});
    size_ = bounds.size;
  }
  tellSuperviewMoved();
}

void View::setBoundsOrigin(const Point& origin) {
  boundsOrigin_ = origin;
  tellSuperviewMoved();
}

// Must run after the fields are stored, as the index reads the frame and bounds back from this
// view.
void View::tellSuperviewMoved() const {
  ViewPtr parent = superview_.lock();
  if (parent && parent->subviewIndex_) parent->subviewIndex_->moved(*this);
}

void View::setAlpha(double alpha) {
  // The Animator takes two numbers per property; alpha uses the first and leaves the second at 0.
  Animator::shared().willChange(*this, AnimatedProperty::Alpha, {alpha_, 0});
  alpha_ = alpha;
}

// A label set explicitly wins over the subclass's default; the two getters below work the same
// way.
std::optional<std::string> View::accessibilityLabel() const {
  return accessibilityLabel_ ? accessibilityLabel_ : defaultAccessibilityLabel();
}

bool View::isAccessibilityElement() const {
  return isAccessibilityElement_.value_or(defaultIsAccessibilityElement());
}

AccessibilityTraits View::accessibilityTraits() const {
  return accessibilityTraits_.value_or(defaultAccessibilityTraits());
}

// Created on first use. The frame is refreshed on each call, so one set on the layer by hand lasts
// only until the next call.
Layer& View::layer() {
  if (!layer_) layer_ = std::make_shared<Layer>();
  layer_->setFrame(frame());
  return *layer_;
}

void View::addSubview(const ViewPtr& view) {
  // Adding a view to itself or to one of its own descendants would make a cycle of strong pointers
  // and endless walks up the tree.
  if (!view || view.get() == this || isDescendantOf(view.get())) return;
  // The copy keeps the view alive while its old superview lets go of it. A view already in this
  // superview is moved to the top.
  ViewPtr keep = view;
  keep->removeFromSuperview();
  // Room for two at first: most views with subviews have one or two.
  if (subviews_.capacity() == 0) subviews_.reserve(2);
  subviews_.push_back(keep);
  // shared_from_this needs this view to be owned by a shared_ptr already, so subviews cannot be
  // added in a constructor.
  keep->superview_ = std::static_pointer_cast<View>(shared_from_this());
  assert(keep->superview().get() == this && "a subview's superview is the view it was added to");
  if (subviewIndex_) subviewIndex_->appended(*keep);
}

void View::removeFromSuperview() {
  ViewPtr parent = superview_.lock();
  superview_.reset();
  if (!parent) return;
  ViewPtr removed = parent->takeSubview(*this);  // released last: this view may go with it
  assert(removed && "a view is among the subviews of its superview");
}

ViewPtr View::takeSubview(const View& child) {
  // The index holds raw pointers, so the child leaves it before its owning pointer is given up.
  if (subviewIndex_) subviewIndex_->removed(child);
  ViewPtr taken;
  // Views are most often removed newest first, or all of them in order from the first.
  if (removedInFront_ < subviews_.size() && subviews_[removedInFront_].get() == &child) {
    // Moving out leaves an empty slot at the front, counted by removedInFront_, instead of
    // shifting the whole vector each time.
    taken = std::move(subviews_[removedInFront_]);
    ++removedInFront_;
    // Empty slots are erased together once they make up half the vector: with ten subviews removed
    // from the front, the fifth removal erases five slots at once.
    if (2 * removedInFront_ >= subviews_.size()) {
      subviews_.erase(subviews_.begin(), subviews_.begin() + static_cast<std::ptrdiff_t>(removedInFront_));
      removedInFront_ = 0;
    }
  } else {
    auto first = subviews_.begin() + static_cast<std::ptrdiff_t>(removedInFront_);
    // Searches from the newest back, stopping short of the empty slots at the front.
    auto it = std::find_if(subviews_.rbegin(), std::make_reverse_iterator(first),
                           [&child](const ViewPtr& v) { return v.get() == &child; });
    if (it == std::make_reverse_iterator(first)) return nullptr;
    taken = std::move(*it);
    // A reverse iterator's base is one past its element, hence the step before converting.
    subviews_.erase(std::next(it).base());
  }
  if (subviewList().empty()) subviewIndex_.reset();
  return taken;
}

// A view is not its own descendant, and a null ancestor gives false.
bool View::isDescendantOf(const View* ancestor) const {
  for (ViewPtr v = superview(); v; v = v->superview()) {
    if (v.get() == ancestor) return true;
  }
  return false;
}

Point View::shownCenter(double now) const {
  auto v = Animator::shared().shown(*this, AnimatedProperty::Center, {center_.x, center_.y}, now);
  return {v[0], v[1]};
}

Size View::shownSize(double now) const {
  auto v = Animator::shared().shown(*this, AnimatedProperty::Size, {size_.width, size_.height}, now);
  return {v[0], v[1]};
}

double View::shownAlpha(double now) const {
  return Animator::shared().shown(*this, AnimatedProperty::Alpha, {alpha_, 0}, now)[0];
}

Rect View::shownFrame(double now) const {
  Point c = shownCenter(now);
  Size s = shownSize(now);
  return {c.x - s.width * 0.5, c.y - s.height * 0.5, s.width, s.height};
}

bool View::isAnimating(double now, bool* allowsInteraction) const {
  return Animator::shared().isAnimating(*this, now, allowsInteraction);
}

// Takes off the subview's frame origin and adds its bounds origin: x = 30 in a subview at 20
// scrolled by 5 becomes 15.
Point View::convertToSubview(const Point& point, const View& subview) const {
  Rect f = subview.frame();
  Rect b = subview.bounds();
  return {point.x - f.x() + b.x(), point.y - f.y() + b.y()};
}

// Undoes convertToSubview at each level up. The root's own frame is not applied, so the result is
// in the root's coordinates.
Point View::convertToRoot(const Point& point) const {
  Point p = point;
  const View* view = this;
  for (ViewPtr parent = superview(); parent; view = parent.get(), parent = parent->superview()) {
    Rect f = view->frame();
    Rect b = view->bounds();
    p = {p.x + f.x() - b.x(), p.y + f.y() - b.y()};
  }
  return p;
}

View* View::hitTest(const Point& point, double now) { return findTouched(point, now, true); }

View* View::hitTestIgnoringAnimations(const Point& point, double now) { return findTouched(point, now, false); }

View* View::findTouched(const Point& point, double now, bool animationsRefuse) {
  // These are the final values, not the shown ones: a view fading out to 0 stops taking touches as
  // soon as its alpha is set.
  if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
  // The bounds first: of a long row of subviews, most are missed, and that is cheaper to tell.
  if (!bounds().contains(point)) return nullptr;
  bool allows = false;
  // Refusing here shuts out the whole subtree, since the subviews are not tried.
  if (animationsRefuse && isAnimating(now, &allows) && !allows) return nullptr;
  std::span<const ViewPtr> subviews = subviewList();
  // Built on the first hit test that finds 64 subviews, then kept up to date until the last one is
  // removed, even if the count falls below 64.
  if (subviews.size() >= kIndexedSubviews && !subviewIndex_) {
    subviewIndex_ = std::make_unique<SubviewIndex>(subviews);
  }
  std::vector<View*> candidates;
  if (subviewIndex_ && subviewIndex_->candidatesAt(point.x, candidates)) {
    // Topmost first, so the first hit wins; a child that refuses lets the touch through to the
    // siblings beneath it.
    for (View* child : candidates) {
      if (View* hit = child->findTouched(convertToSubview(point, *child), now, animationsRefuse)) return hit;
    }
    return this;
  }
  // Reached without an index, or when the index cannot answer for this x; the list is bottom
  // first, so it is walked backwards.
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
    if (View* hit = (*it)->findTouched(convertToSubview(point, **it), now, animationsRefuse)) return hit;
  }
  return this;
}

void View::animateWithDuration(double duration, const std::function<void()>& animations) {
  Animator::shared().animate(duration, 0, AnimationCurve{}, 0, animations, nullptr);
}

void View::animateWithDuration(double duration, double delay, double dampingRatio, double velocity,
                               unsigned options, const std::function<void()>& animations,
                               std::function<void(bool)> completion) {
  // This overload always uses a spring curve, whereas the short one takes the default curve with
  // no delay, options or completion.
  AnimationCurve curve{AnimationCurve::Kind::Spring, dampingRatio, velocity};
  Animator::shared().animate(duration, delay, curve, options, animations, std::move(completion));
}

}  // namespace ui
