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
using standin::take;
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
// Each operation holds the rule of empty references (toolkit/Toolkit.h): nothing is done to nothing,
// and what is read from nothing is zero.

Image Image::imageWithContentsOfFile(const char* path) {
  return path ? wrap<Image>(ui::Image::imageWithContentsOfFile(path)) : Image();
}

Image Image::imageWithData(const Data& data) {
  if (!data) return Image();
  return wrap<Image>(ui::Image::imageWithData(shared<const std::vector<std::uint8_t>>(data)));
}

Layer Layer::layer() { return wrap<Layer>(std::make_shared<ui::Layer>()); }
void Layer::setFrame(const Rect& frame) const {
  if (auto* l = layerOf(*this)) l->setFrame(rectOf(frame));
}
void Layer::setContents(Image image) const {
  if (auto* l = layerOf(*this)) l->setContents(take<const ui::Image>(std::move(image)));
}
void Layer::setMask(Layer mask) const {
  if (auto* l = layerOf(*this)) l->setMask(take<ui::Layer>(std::move(mask)));
}

// --- views ---

View View::cast(const Object& object) {
  // The type test comes first. On a match the new handle is built from the same reference, so it
  // names the same object and not a copy; an object of another class yields an empty View.
  return rt::is<ui::View>(raw<rt::Object>(object)) ? View(Ref(object)) : View();
}

Rect View::frame() const {
  auto* v = view(*this);
  return v ? toRect(v->frame()) : Rect();
}
void View::setFrame(const Rect& frame) const {
  if (auto* v = view(*this)) v->setFrame(rectOf(frame));
}
Point View::center() const {
  auto* v = view(*this);
  return v ? toPoint(v->center()) : Point();
}
void View::setCenter(const Point& center) const {
  if (auto* v = view(*this)) v->setCenter(pointOf(center));
}
double View::alpha() const {
  auto* v = view(*this);
  return v ? v->alpha() : 0;
}
void View::setAlpha(double alpha) const {
  if (auto* v = view(*this)) v->setAlpha(alpha);
}
long View::tag() const {
  auto* v = view(*this);
  return v ? v->tag() : 0;
}
void View::setTag(long tag) const {
  if (auto* v = view(*this)) v->setTag(tag);
}
void View::setBackgroundColor(const Color& color) const {
  if (auto* v = view(*this)) v->setBackgroundColor(colorOf(color));
}

View View::superview() const {
  auto* v = view(*this);
  return v ? wrap<View>(v->superview()) : View();
}

Vector<View> View::subviews() const {
  Vector<View> snapshot;
  auto* v = view(*this);
  if (!v) return snapshot;
  const auto& list = v->subviewList();
  snapshot.reserve(list.size());
  for (const ui::ViewPtr& subview : list) snapshot.push_back(wrap<View>(subview));
  return snapshot;
}

size_t View::subviewCount() const {
  auto* v = view(*this);
  return v ? v->subviewList().size() : 0;
}

View View::subviewAtIndex(size_t index) const {
  auto* v = view(*this);
  if (!v) return View();
  const auto& list = v->subviewList();
  return index < list.size() ? wrap<View>(list[index]) : View();
}

void View::addSubview(View subview) const {
  auto* v = view(*this);
  if (v && subview) v->addSubview(take<ui::View>(std::move(subview)));
}
void View::removeFromSuperview() const {
  if (auto* v = view(*this)) v->removeFromSuperview();
}

Layer View::layer() const {
  auto* v = view(*this);
  if (!v) return Layer();
  v->layer();
  return wrap<Layer>(v->layerIfAny());
}

void View::setIsAccessibilityElement(bool element) const {
  if (auto* v = view(*this)) v->setIsAccessibilityElement(element);
}

Optional<Text> View::accessibilityLabel() const {
  auto* v = view(*this);
  if (!v) return {};
  const std::optional<std::string>& label = v->accessibilityLabel();
  if (!label) return {};
  return Text(TextView(label->data(), label->size()));
}

void View::setAccessibilityLabel(const Optional<Text>& label) const {
  if (auto* v = view(*this)) v->setAccessibilityLabel(textOf(label));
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

Point ScrollView::contentOffset() const {
  auto* v = scrollView(*this);
  return v ? toPoint(v->contentOffset()) : Point();
}
void ScrollView::setContentOffset(const Point& offset) const {
  if (auto* v = scrollView(*this)) v->setContentOffset(pointOf(offset));
}
void ScrollView::setContentSize(const Size& size) const {
  if (auto* v = scrollView(*this)) v->setContentSize({size.width, size.height});
}
bool ScrollView::isScrollEnabled() const {
  auto* v = scrollView(*this);
  return v && v->isScrollEnabled();
}
void ScrollView::setScrollEnabled(bool enabled) const {
  if (auto* v = scrollView(*this)) v->setScrollEnabled(enabled);
}
void ScrollView::setShowsHorizontalScrollIndicator(bool shows) const {
  if (auto* v = scrollView(*this)) v->setShowsHorizontalScrollIndicator(shows);
}

// --- buttons and labels ---

Button Button::buttonWithFrame(const Rect& frame) { return wrap<Button>(rt::make<ui::Button>(rectOf(frame))); }

void Button::addTarget(const Object& target, Selector action, unsigned events) const {
  if (auto* b = button(*this)) b->addTarget(shared<rt::Object>(target), standin::selectorName(action), events);
}
void Button::setImage(Image image, unsigned state) const {
  if (auto* b = button(*this)) b->setImage(take<const ui::Image>(std::move(image)), state);
}
void Button::setTitle(const Optional<Text>& title, unsigned state) const {
  if (auto* b = button(*this)) b->setTitle(textOf(title), state);
}
void Button::setTitleColor(const Color& color, unsigned state) const {
  if (auto* b = button(*this)) b->setTitleColor(colorOf(color), state);
}
void Button::setAdjustsImageWhenHighlighted(bool adjusts) const {
  if (auto* b = button(*this)) b->setAdjustsImageWhenHighlighted(adjusts);
}

Label Label::labelWithFrame(const Rect& frame) { return wrap<Label>(rt::make<ui::Label>(rectOf(frame))); }
void Label::setText(const Optional<Text>& text) const {
  if (auto* l = label(*this)) l->setText(textOf(text));
}
void Label::setTextColor(const Color& color) const {
  if (auto* l = label(*this)) l->setTextColor(colorOf(color));
}
void Label::setFont(const Font& font) const {
  if (auto* l = label(*this)) l->setFont(ui::Font::systemFontOfSize(font.pointSize));
}
void Label::setTextAlignment(int alignment) const {
  if (auto* l = label(*this)) l->setTextAlignment(alignment);
}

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

void Timer::invalidate() const {
  if (auto* timer = raw<foundation::Timer>(*this)) timer->invalidate();
}

}  // namespace tk
