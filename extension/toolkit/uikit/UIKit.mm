#include "toolkit/UIKit.h"

#include "toolkit/uikit/Bridge.h"

namespace tk {

using uikit::cgPoint;
using uikit::cgRect;
using uikit::counted;

namespace {

UIView* asView(const Ref& ref) { return uikit::object<UIView>(ref); }
UIScrollView* asScrollView(const Ref& ref) { return uikit::object<UIScrollView>(ref); }
UIButton* asButton(const Ref& ref) { return uikit::object<UIButton>(ref); }
UILabel* asLabel(const Ref& ref) { return uikit::object<UILabel>(ref); }
CALayer* asLayer(const Ref& ref) { return uikit::object<CALayer>(ref); }
UIImage* asImage(const Ref& ref) { return uikit::object<UIImage>(ref); }

UIColor* uiColor(const Color& color) {
  return [UIColor colorWithRed:color.red green:color.green blue:color.blue alpha:color.alpha];
}

NSString* optionalString(const Optional<Text>& text) { return text ? uikit::string(*text) : nil; }

}  // namespace

// --- images and layers ---

Image Image::imageWithContentsOfFile(const char* path) {
  NSString* file = path ? uikit::string(path) : nil;
  return file ? Image(counted([UIImage imageWithContentsOfFile:file])) : Image();
}

Image Image::imageWithData(const Data& data) {
  NSData* bytes = uikit::object<NSData>(data);
  return bytes ? Image(counted([UIImage imageWithData:bytes])) : Image();
}

Layer Layer::layer() { return Layer(counted([CALayer layer])); }

void Layer::setFrame(const Rect& frame) const { asLayer(*this).frame = cgRect(frame); }

void Layer::setContents(Image image) const {
  // The bitmap belongs to the image; bridged to id it is retained by the layer's contents property.
  asLayer(*this).contents = image ? (__bridge id)asImage(image).CGImage : nil;
}

void Layer::setMask(Layer mask) const { asLayer(*this).mask = asLayer(mask); }

// --- views ---

View View::cast(const Object& object) {
  id value = uikit::object(object);
  return [value isKindOfClass:[UIView class]] ? View(object) : View();
}

Rect View::frame() const {
  UIView* view = asView(*this);
  return view ? uikit::rect(view.frame) : Rect();
}

void View::setFrame(const Rect& frame) const { asView(*this).frame = cgRect(frame); }

Point View::center() const {
  UIView* view = asView(*this);
  return view ? uikit::point(view.center) : Point();
}

void View::setCenter(const Point& center) const { asView(*this).center = cgPoint(center); }

double View::alpha() const { return asView(*this).alpha; }

void View::setAlpha(double alpha) const { asView(*this).alpha = alpha; }

long View::tag() const { return asView(*this).tag; }

void View::setTag(long tag) const { asView(*this).tag = tag; }

void View::setBackgroundColor(const Color& color) const { asView(*this).backgroundColor = uiColor(color); }

View View::superview() const { return View(counted(asView(*this).superview)); }

Vector<View> View::subviews() const {
  NSArray* views = asView(*this).subviews;
  Vector<View> snapshot;
  NSUInteger count = [views count];
  snapshot.reserve(count);
  for (NSUInteger i = 0; i < count; ++i) snapshot.push_back(View(counted([views objectAtIndex:i])));
  return snapshot;
}

size_t View::subviewCount() const { return [asView(*this).subviews count]; }

View View::subviewAtIndex(size_t index) const {
  NSArray* views = asView(*this).subviews;
  return index < [views count] ? View(counted([views objectAtIndex:index])) : View();
}

void View::addSubview(View view) const {
  if (UIView* subview = asView(view)) [asView(*this) addSubview:subview];
}

void View::removeFromSuperview() const { [asView(*this) removeFromSuperview]; }

Layer View::layer() const { return Layer(counted(asView(*this).layer)); }

void View::setIsAccessibilityElement(bool element) const { [asView(*this) setIsAccessibilityElement:element]; }

Optional<Text> View::accessibilityLabel() const {
  NSString* label = [asView(*this) accessibilityLabel];
  if (!label) return {};
  return UTF8String(Value(counted(label)));
}

void View::setAccessibilityLabel(const Optional<Text>& label) const {
  [asView(*this) setAccessibilityLabel:optionalString(label)];
}

// UIKit runs the animations block before these return, so the borrowed callback (copied by value into
// the block: a function pointer and its context) is called while its context is still alive.
void View::animateWithDuration(double duration, Callback animations) {
  [UIView animateWithDuration:duration
                   animations:^{
                     animations();
                   }];
}

void View::animateWithDuration(double duration, double delay, double dampingRatio, double velocity,
                               unsigned options, Callback animations) {
  [UIView animateWithDuration:duration
                        delay:delay
       usingSpringWithDamping:dampingRatio
        initialSpringVelocity:velocity
                      options:options
                   animations:^{
                     animations();
                   }
                   completion:nil];
}

// --- scroll views ---

ScrollView ScrollView::cast(const Object& object) {
  id value = uikit::object(object);
  return [value isKindOfClass:[UIScrollView class]] ? ScrollView(object) : ScrollView();
}

Point ScrollView::contentOffset() const {
  UIScrollView* view = asScrollView(*this);
  return view ? uikit::point(view.contentOffset) : Point();
}

void ScrollView::setContentOffset(const Point& offset) const { asScrollView(*this).contentOffset = cgPoint(offset); }

void ScrollView::setContentSize(const Size& size) const {
  asScrollView(*this).contentSize = CGSize{size.width, size.height};
}

bool ScrollView::isScrollEnabled() const { return asScrollView(*this).scrollEnabled; }

void ScrollView::setScrollEnabled(bool enabled) const { asScrollView(*this).scrollEnabled = enabled; }

void ScrollView::setShowsHorizontalScrollIndicator(bool shows) const {
  asScrollView(*this).showsHorizontalScrollIndicator = shows;
}

// --- buttons and labels ---

Button Button::buttonWithFrame(const Rect& frame) {
  UIButton* button = [UIButton buttonWithType:UIButtonTypeCustom];
  button.frame = cgRect(frame);
  return Button(counted(button));
}

void Button::addTarget(const Object& target, Selector action, unsigned events) const {
  SEL name = reinterpret_cast<SEL>(const_cast<SelectorObject*>(action));
  [asButton(*this) addTarget:uikit::object(target) action:name forControlEvents:events];
}

void Button::setImage(Image image, unsigned state) const { [asButton(*this) setImage:asImage(image) forState:state]; }

void Button::setTitle(const Optional<Text>& title, unsigned state) const {
  [asButton(*this) setTitle:optionalString(title) forState:state];
}

void Button::setTitleColor(const Color& color, unsigned state) const {
  [asButton(*this) setTitleColor:uiColor(color) forState:state];
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts) const {
  asButton(*this).adjustsImageWhenHighlighted = adjusts;
}

Label Label::labelWithFrame(const Rect& frame) {
  return Label(counted([[UILabel alloc] initWithFrame:cgRect(frame)]));
}

void Label::setText(const Optional<Text>& text) const { asLabel(*this).text = optionalString(text); }

void Label::setTextColor(const Color& color) const { asLabel(*this).textColor = uiColor(color); }

void Label::setFont(const Font& font) const { asLabel(*this).font = [UIFont systemFontOfSize:font.pointSize]; }

void Label::setTextAlignment(int alignment) const { asLabel(*this).textAlignment = alignment; }

// --- the screen, controllers and timers ---

Rect mainScreenBounds() { return uikit::rect([UIScreen mainScreen].bounds); }

View viewOfController(const Object& controller) {
  id value = uikit::object(controller);
  if (![value isKindOfClass:[UIViewController class]]) return {};
  return View(counted(((UIViewController*)value).view));
}

Timer Timer::scheduledTimerWithTimeInterval(double interval, const Object& target, Selector selector,
                                            bool repeats) {
  SEL name = reinterpret_cast<SEL>(const_cast<SelectorObject*>(selector));
  NSTimer* timer = [uikit::foundationClass("NSTimer") scheduledTimerWithTimeInterval:interval
                                                                                target:uikit::object(target)
                                                                              selector:name
                                                                              userInfo:nil
                                                                               repeats:repeats];
  return Timer(counted(timer));
}

void Timer::invalidate() const { [uikit::object<NSTimer>(*this) invalidate]; }

}  // namespace tk
