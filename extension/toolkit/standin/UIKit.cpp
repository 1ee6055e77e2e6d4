#include "toolkit/UIKit.h"

#include <functional>
#include <string>

#include "foundation/Timer.h"
#include "toolkit/standin/Bridge.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace tk {

namespace {

using standin::raw;
using standin::shared;
using standin::wrap;

foundation::Rect rectOf(const Rect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }
Rect toRect(const foundation::Rect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
foundation::Point pointOf(const Point& p) { return {p.x, p.y}; }
Point toPoint(const foundation::Point& p) { return {p.x, p.y}; }
ui::Color colorOf(const Color& c) { return ui::Color::colorWithRed(c.red, c.green, c.blue, c.alpha); }

// Missing text and empty text stay apart: no value gives nullopt, while a Text of size 0 gives an
// empty string. The size is passed along with the data, so the characters need no terminator and a
// zero byte does not cut them short.
std::optional<std::string> textOf(const Optional<Text>& text) {
  if (!text) return std::nullopt;
  return std::string(text->data(), text->size());
}

// These helpers give a bare pointer that the methods below dereference at once without a null
// test, so a handle must refer to an object before such a method is called on it.
ui::View* view(const View& v) { return raw<ui::View>(v); }
ui::ScrollView* scrollView(const ScrollView& v) { return raw<ui::ScrollView>(v); }
ui::Button* button(const Button& b) { return raw<ui::Button>(b); }
ui::Label* label(const Label& l) { return raw<ui::Label>(l); }
ui::Layer* layerOf(const Layer& l) { return raw<ui::Layer>(l); }

std::function<void()> changesOf(Callback animations) {
  // The callback is captured by copy, so the returned function does not depend on the parameter,
  // which is gone once this call returns.
  return [animations] { animations(); };
}

}  // namespace

// --- images and layers ---

Image Image::imageWithContentsOfFile(const char* path) { return wrap<Image>(ui::Image::imageWithContentsOfFile(path)); }

Image Image::imageWithData(const Data& data) {
  if (!data) return Image();
  return wrap<Image>(ui::Image::imageWithData(shared<const std::vector<std::uint8_t>>(data)));
}

Layer Layer::layer() { return wrap<Layer>(std::make_shared<ui::Layer>()); }
void Layer::setFrame(const Rect& frame) const { layerOf(*this)->setFrame(rectOf(frame)); }
void Layer::setContents(const Image& image) const { layerOf(*this)->setContents(shared<const ui::Image>(image)); }
void Layer::setMask(const Layer& mask) const { layerOf(*this)->setMask(shared<ui::Layer>(mask)); }

// --- views ---

View View::cast(const Object& object) {
  // The type test comes first. On a match the new handle is built from the same reference, so it
  // names the same object and not a copy; an object of another class yields an empty View.
  return rt::is<ui::View>(raw<rt::Object>(object)) ? View(Ref(object)) : View();
}

Rect View::frame() const { return toRect(view(*this)->frame()); }
void View::setFrame(const Rect& frame) const { view(*this)->setFrame(rectOf(frame)); }
Point View::center() const { return toPoint(view(*this)->center()); }
void View::setCenter(const Point& center) const { view(*this)->setCenter(pointOf(center)); }
double View::alpha() const { return view(*this)->alpha(); }
void View::setAlpha(double alpha) const { view(*this)->setAlpha(alpha); }
long View::tag() const { return view(*this)->tag(); }
void View::setTag(long tag) const { view(*this)->setTag(tag); }
void View::setBackgroundColor(const Color& color) const { view(*this)->setBackgroundColor(colorOf(color)); }

View View::superview() const { return wrap<View>(view(*this)->superview()); }

// Walks a copy of the list and returns handles of its own, so a caller can remove or add subviews
// while looping over the result. Such changes do not show up in a snapshot already taken.
Vector<View> View::subviews() const {
  Vector<View> snapshot;
  auto list = view(*this)->subviewList();
  snapshot.reserve(list.size());
  for (const ui::ViewPtr& subview : list) snapshot.push_back(wrap<View>(subview));
  return snapshot;
}

size_t View::subviewCount() const { return view(*this)->subviewList().size(); }

View View::subviewAtIndex(size_t index) const {
  auto list = view(*this)->subviewList();
  // An index past the end gives an empty View: with three subviews, 2 is the last one and 3 finds
  // nothing. A negative number converted to size_t becomes very large and ends in the same branch.
  return index < list.size() ? wrap<View>(list[index]) : View();
}

void View::addSubview(const View& subview) const { view(*this)->addSubview(shared<ui::View>(subview)); }
void View::removeFromSuperview() const { view(*this)->removeFromSuperview(); }

Layer View::layer() const {
  ui::View* v = view(*this);
  // Called for its effect, with the result dropped; the handle is then made from the pointer
  // layerIfAny() returns, so this call has to stay ahead of it.
  v->layer();
  return wrap<Layer>(v->layerIfAny());
}

void View::setIsAccessibilityElement(bool element) const { view(*this)->setIsAccessibilityElement(element); }

Optional<Text> View::accessibilityLabel() const {
  std::optional<std::string> label = view(*this)->accessibilityLabel();
  if (!label) return {};
  return Text(TextView(label->data(), label->size()));
}

void View::setAccessibilityLabel(const Optional<Text>& label) const {
  view(*this)->setAccessibilityLabel(textOf(label));
}

void View::animateWithDuration(double duration, Callback animations) {
  ui::View::animateWithDuration(duration, changesOf(animations));
}

void View::animateWithDuration(double duration, double delay, double dampingRatio, double velocity,
                               unsigned options, Callback animations) {
  ui::View::animateWithDuration(duration, delay, dampingRatio, velocity, options, changesOf(animations), nullptr);
}

// --- scroll views ---

ScrollView ScrollView::cast(const Object& object) {
  return rt::is<ui::ScrollView>(raw<rt::Object>(object)) ? ScrollView(Ref(object)) : ScrollView();
}

Point ScrollView::contentOffset() const { return toPoint(scrollView(*this)->contentOffset()); }
void ScrollView::setContentOffset(const Point& offset) const { scrollView(*this)->setContentOffset(pointOf(offset)); }
void ScrollView::setContentSize(const Size& size) const {
  scrollView(*this)->setContentSize({size.width, size.height});
}
bool ScrollView::isScrollEnabled() const { return scrollView(*this)->isScrollEnabled(); }
void ScrollView::setScrollEnabled(bool enabled) const { scrollView(*this)->setScrollEnabled(enabled); }
void ScrollView::setShowsHorizontalScrollIndicator(bool shows) const {
  scrollView(*this)->setShowsHorizontalScrollIndicator(shows);
}

// --- buttons and labels ---

Button Button::buttonWithFrame(const Rect& frame) { return wrap<Button>(rt::make<ui::Button>(rectOf(frame))); }

void Button::addTarget(const Object& target, Selector action, unsigned events) const {
  button(*this)->addTarget(shared<rt::Object>(target), standin::selectorName(action), events);
}
void Button::setImage(const Image& image, unsigned state) const {
  button(*this)->setImage(shared<const ui::Image>(image), state);
}
void Button::setTitle(const Optional<Text>& title, unsigned state) const { button(*this)->setTitle(textOf(title), state); }
void Button::setTitleColor(const Color& color, unsigned state) const {
  button(*this)->setTitleColor(colorOf(color), state);
}
void Button::setAdjustsImageWhenHighlighted(bool adjusts) const {
  button(*this)->setAdjustsImageWhenHighlighted(adjusts);
}

Label Label::labelWithFrame(const Rect& frame) { return wrap<Label>(rt::make<ui::Label>(rectOf(frame))); }
void Label::setText(const Optional<Text>& text) const { label(*this)->setText(textOf(text)); }
void Label::setTextColor(const Color& color) const { label(*this)->setTextColor(colorOf(color)); }
// Only the point size is read from the font, so the label gets the system font at that size.
void Label::setFont(const Font& font) const { label(*this)->setFont(ui::Font::systemFontOfSize(font.pointSize)); }
void Label::setTextAlignment(int alignment) const { label(*this)->setTextAlignment(alignment); }

Rect mainScreenBounds() { return toRect(ui::Screen::main().bounds()); }

View viewOfController(const Object& controller) {
  // as_if gives null when the object is not a view controller, and the caller then receives an
  // empty View.
  auto* viewController = rt::as_if<ui::ViewController>(raw<rt::Object>(controller));
  return viewController ? wrap<View>(viewController->view()) : View();
}

// --- timers ---

Timer Timer::scheduledTimerWithTimeInterval(double interval, const Object& target, Selector selector, bool repeats) {
  // The action crosses as a name, and the nullptr fills the place where NSTimer's call takes its
  // user info.
  return wrap<Timer>(foundation::Timer::scheduledTimer(interval, shared<rt::Object>(target),
                                                       standin::selectorName(selector), nullptr, repeats));
}

void Timer::invalidate() const { raw<foundation::Timer>(*this)->invalidate(); }

}  // namespace tk
