// UIKit's and QuartzCore's stand-ins: each view holds a platform view and forwards to it, so that the
// platform's animator, hit testing and renderer see the phone's toolkit's views as their own. The
// Objective-C views keep their subviews alive, as UIKit's do; the order is the platform view's.
#include <string.h>

#include <unordered_map>

#include "StandIns.h"
#include "foundation/Geometry.h"
#include "runtime/Runtime.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

extern "C" void objc_msgSend(void);

namespace {

foundation::Rect rectOf(CGRect r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }
CGRect cgRect(const foundation::Rect& r) { return {{r.x(), r.y()}, {r.width(), r.height()}}; }
CGPoint cgPoint(const foundation::Point& p) { return {p.x, p.y}; }

std::optional<std::string> textOf(NSString* text) {
  if (!text) return std::nullopt;
  return [text stdString];
}

// The Objective-C view of each platform view made here.
std::unordered_map<const ui::View*, __unsafe_unretained UIView*>& viewsByPlatformView() {
  static auto* all = new std::unordered_map<const ui::View*, __unsafe_unretained UIView*>;
  return *all;
}

}  // namespace

// --- QuartzCore ---

@implementation CALayer {
  std::shared_ptr<ui::Layer> _layer;
  id _contents;
  CALayer* _mask;
}
+ (instancetype)layer {
  return [self layerOf:std::make_shared<ui::Layer>()];
}
+ (instancetype)layerOf:(std::shared_ptr<ui::Layer>)layer {
  CALayer* made = [[CALayer alloc] init];
  made->_layer = std::move(layer);
  return made;
}
- (std::shared_ptr<ui::Layer>)platformLayer {
  return _layer;
}
- (CGRect)frame {
  return cgRect(_layer->frame());
}
- (void)setFrame:(CGRect)frame {
  _layer->setFrame(rectOf(frame));
}
- (id)contents {
  return _contents;
}
// The contents are an image's bitmap, which here is the image itself (see -[UIImage CGImage]).
- (void)setContents:(id)contents {
  _contents = contents;
  _layer->setContents([contents isKindOfClass:[UIImage class]] ? [(UIImage*)contents image] : nullptr);
}
- (CALayer*)mask {
  return _mask;
}
- (void)setMask:(CALayer*)mask {
  _mask = mask;
  _layer->setMask(mask ? [mask platformLayer] : nullptr);
}
@end

// --- colours, fonts, images ---

@implementation UIColor {
  ui::Color _color;
}
+ (UIColor*)colorOf:(ui::Color)color {
  UIColor* made = [[UIColor alloc] init];
  made->_color = color;
  return made;
}
+ (UIColor*)whiteColor {
  return [self colorOf:ui::Color::whiteColor()];
}
+ (UIColor*)blackColor {
  return [self colorOf:ui::Color::blackColor()];
}
+ (UIColor*)grayColor {
  return [self colorOf:ui::Color::grayColor()];
}
+ (UIColor*)colorWithRed:(CGFloat)red green:(CGFloat)green blue:(CGFloat)blue alpha:(CGFloat)alpha {
  return [self colorOf:ui::Color::colorWithRed(red, green, blue, alpha)];
}
- (ui::Color)color {
  return _color;
}
@end

@implementation UIFont {
  CGFloat _pointSize;
}
+ (UIFont*)systemFontOfSize:(CGFloat)size {
  UIFont* font = [[UIFont alloc] init];
  font->_pointSize = size;
  return font;
}
- (CGFloat)pointSize {
  return _pointSize;
}
@end

@implementation UIImage {
  ui::ImagePtr _image;
}
+ (UIImage*)imageOf:(ui::ImagePtr)image {
  if (!image) return nil;
  UIImage* made = [[UIImage alloc] init];
  made->_image = std::move(image);
  return made;
}
+ (UIImage*)imageWithContentsOfFile:(NSString*)path {
  return [self imageOf:ui::Image::imageWithContentsOfFile([path stdString])];
}
+ (UIImage*)imageWithData:(NSData*)data {
  return data ? [self imageOf:ui::Image::imageWithData([data bytes])] : nil;
}
- (ui::ImagePtr)image {
  return _image;
}
- (void*)CGImage {
  return (__bridge void*)self;
}
@end

// --- views ---

@implementation UIView {
  std::shared_ptr<ui::View> _view;
  std::vector<UIView*> _subviews;
  __unsafe_unretained UIView* _superview;
  CALayer* _layer;
}
+ (UIView*)viewOf:(const ui::View*)view {
  auto found = viewsByPlatformView().find(view);
  return found == viewsByPlatformView().end() ? nil : found->second;
}
+ (void)animateWithDuration:(NSTimeInterval)duration animations:(void (^)(void))animations {
  ui::View::animateWithDuration(duration, [&animations] { animations(); });
}
+ (void)animateWithDuration:(NSTimeInterval)duration
                      delay:(NSTimeInterval)delay
     usingSpringWithDamping:(CGFloat)damping
      initialSpringVelocity:(CGFloat)velocity
                    options:(NSUInteger)options
                 animations:(void (^)(void))animations
                 completion:(void (^)(BOOL finished))completion {
  std::function<void(bool)> done;
  if (completion) {
    void (^kept)(BOOL) = completion;
    done = [kept](bool finished) { kept(finished); };
  }
  ui::View::animateWithDuration(duration, delay, damping, velocity, static_cast<unsigned>(options),
                                [&animations] { animations(); }, done);
}
- (instancetype)init {
  return [self initWithFrame:CGRect{}];
}
- (instancetype)initWithFrame:(CGRect)frame {
  _view = [self makeViewWithFrame:frame];
  viewsByPlatformView()[_view.get()] = self;
  return self;
}
- (std::shared_ptr<ui::View>)makeViewWithFrame:(CGRect)frame {
  return rt::make<ui::View>(rectOf(frame));
}
- (std::shared_ptr<ui::View>)platformView {
  return _view;
}
- (void)dealloc {
  // A view allocated but never initialised has no platform view.
  if (_view) viewsByPlatformView().erase(_view.get());
  for (UIView* subview : _subviews) subview->_superview = nil;
}
- (CGRect)frame {
  return cgRect(_view->frame());
}
- (void)setFrame:(CGRect)frame {
  _view->setFrame(rectOf(frame));
}
- (CGPoint)center {
  return cgPoint(_view->center());
}
- (void)setCenter:(CGPoint)center {
  _view->setCenter({center.x, center.y});
}
- (CGFloat)alpha {
  return _view->alpha();
}
- (void)setAlpha:(CGFloat)alpha {
  _view->setAlpha(alpha);
}
- (NSInteger)tag {
  return _view->tag();
}
- (void)setTag:(NSInteger)tag {
  _view->setTag(tag);
}
- (UIColor*)backgroundColor {
  const std::optional<ui::Color>& color = _view->backgroundColor();
  return color ? [UIColor colorWithRed:color->red green:color->green blue:color->blue alpha:color->alpha] : nil;
}
- (void)setBackgroundColor:(UIColor*)color {
  _view->setBackgroundColor(color ? std::optional<ui::Color>([color color]) : std::nullopt);
}
- (CALayer*)layer {
  if (!_layer) {
    _view->layer();
    _layer = [CALayer layerOf:_view->layerIfAny()];
  }
  return _layer;
}
- (UIView*)superview {
  return _superview;
}
- (NSArray*)subviews {
  std::vector<id> views;
  for (const ui::ViewPtr& subview : _view->subviewList()) {
    if (UIView* view = [UIView viewOf:subview.get()]) views.push_back(view);
  }
  return [NSArray arrayWithObjects:views];
}
- (void)addSubview:(UIView*)view {
  if (!view || view == self) return;
  UIView* kept = view;
  [kept removeFromSuperview];
  _subviews.push_back(kept);
  kept->_superview = self;
  _view->addSubview(kept->_view);
}
- (void)removeFromSuperview {
  UIView* parent = _superview;
  if (!parent) return;
  UIView* kept = self;  // the parent's list may hold the last count
  _superview = nil;
  _view->removeFromSuperview();
  auto& siblings = parent->_subviews;
  siblings.erase(std::find(siblings.begin(), siblings.end(), kept));
}
- (BOOL)isAccessibilityElement {
  return _view->isAccessibilityElement();
}
- (void)setIsAccessibilityElement:(BOOL)element {
  _view->setIsAccessibilityElement(element);
}
- (NSString*)accessibilityLabel {
  std::optional<std::string> label = _view->accessibilityLabel();
  return label ? [NSString stringWithText:*label] : nil;
}
- (void)setAccessibilityLabel:(NSString*)label {
  _view->setAccessibilityLabel(textOf(label));
}
@end

@implementation UIScrollView {
  __unsafe_unretained id _delegate;
}
- (std::shared_ptr<ui::View>)makeViewWithFrame:(CGRect)frame {
  return rt::make<ui::ScrollView>(rectOf(frame));
}
- (ui::ScrollView*)scrollView {
  return static_cast<ui::ScrollView*>([self platformView].get());
}
- (CGPoint)contentOffset {
  return cgPoint([self scrollView]->contentOffset());
}
// As UIKit's: a change of the offset is told to the delegate.
- (void)setContentOffset:(CGPoint)offset {
  foundation::Point before = [self scrollView]->contentOffset();
  [self scrollView]->setContentOffset({offset.x, offset.y});
  if (before != [self scrollView]->contentOffset() && [_delegate respondsToSelector:@selector(scrollViewDidScroll:)]) {
    [_delegate scrollViewDidScroll:self];
  }
}
- (CGSize)contentSize {
  foundation::Size size = [self scrollView]->contentSize();
  return {size.width, size.height};
}
- (void)setContentSize:(CGSize)size {
  [self scrollView]->setContentSize({size.width, size.height});
}
- (BOOL)isScrollEnabled {
  return [self scrollView]->isScrollEnabled();
}
- (void)setScrollEnabled:(BOOL)enabled {
  [self scrollView]->setScrollEnabled(enabled);
}
- (BOOL)showsHorizontalScrollIndicator {
  return [self scrollView]->showsHorizontalScrollIndicator();
}
- (void)setShowsHorizontalScrollIndicator:(BOOL)shows {
  [self scrollView]->setShowsHorizontalScrollIndicator(shows);
}
- (id)delegate {
  return _delegate;
}
- (void)setDelegate:(id)delegate {
  _delegate = delegate;
}
@end

namespace {

struct TargetAction {
  __unsafe_unretained id target;  // UIKit does not keep a control's targets
  SEL action;
  NSUInteger events;
};

}  // namespace

@implementation UIControl {
  std::vector<TargetAction> _actions;
}
- (void)addTarget:(id)target action:(SEL)action forControlEvents:(NSUInteger)events {
  _actions.push_back({target, action, events});
}
- (void)sendActionsForControlEvents:(NSUInteger)events {
  std::vector<TargetAction> actions = _actions;
  UIControl* kept = self;
  for (const TargetAction& each : actions) {
    if (!(each.events & events)) continue;
    const char* name = sel_getName(each.action);
    if (name[strlen(name) - 1] == ':') {
      reinterpret_cast<void (*)(id, SEL, id)>(objc_msgSend)(each.target, each.action, kept);
    } else {
      reinterpret_cast<void (*)(id, SEL)>(objc_msgSend)(each.target, each.action);
    }
  }
}
@end

@implementation UILabel
- (std::shared_ptr<ui::View>)makeViewWithFrame:(CGRect)frame {
  return rt::make<ui::Label>(rectOf(frame));
}
- (ui::Label*)label {
  return static_cast<ui::Label*>([self platformView].get());
}
- (NSString*)text {
  const std::optional<std::string>& text = [self label]->text();
  return text ? [NSString stringWithText:*text] : nil;
}
- (void)setText:(NSString*)text {
  [self label]->setText(textOf(text));
}
- (UIColor*)textColor {
  ui::Color color = [self label]->textColor();
  return [UIColor colorWithRed:color.red green:color.green blue:color.blue alpha:color.alpha];
}
- (void)setTextColor:(UIColor*)color {
  [self label]->setTextColor(color ? [color color] : ui::Color::blackColor());
}
- (UIFont*)font {
  return [UIFont systemFontOfSize:[self label]->font().pointSize];
}
- (void)setFont:(UIFont*)font {
  [self label]->setFont(ui::Font::systemFontOfSize(font ? [font pointSize] : 17));
}
- (NSInteger)textAlignment {
  return [self label]->textAlignment();
}
- (void)setTextAlignment:(NSInteger)alignment {
  [self label]->setTextAlignment(static_cast<int>(alignment));
}
@end

@implementation UIButton {
  UIImage* _image;  // the normal state's, kept as UIKit keeps it
}
+ (instancetype)buttonWithType:(NSInteger)type {
  (void)type;
  return [[self alloc] initWithFrame:CGRect{}];
}
- (std::shared_ptr<ui::View>)makeViewWithFrame:(CGRect)frame {
  return rt::make<ui::Button>(rectOf(frame));
}
- (ui::Button*)button {
  return static_cast<ui::Button*>([self platformView].get());
}
- (void)setImage:(UIImage*)image forState:(NSUInteger)state {
  if (state == 0) _image = image;
  [self button]->setImage(image ? [image image] : nullptr, static_cast<unsigned>(state));
}
- (void)setTitle:(NSString*)title forState:(NSUInteger)state {
  [self button]->setTitle(textOf(title), static_cast<unsigned>(state));
}
- (void)setTitleColor:(UIColor*)color forState:(NSUInteger)state {
  [self button]->setTitleColor(color ? std::optional<ui::Color>([color color]) : std::nullopt, static_cast<unsigned>(state));
}
- (BOOL)adjustsImageWhenHighlighted {
  return [self button]->adjustsImageWhenHighlighted();
}
- (void)setAdjustsImageWhenHighlighted:(BOOL)adjusts {
  [self button]->setAdjustsImageWhenHighlighted(adjusts);
}
@end

// --- the screen, the application, controllers ---

@implementation UIScreen
+ (UIScreen*)mainScreen {
  static UIScreen* screen = [[UIScreen alloc] init];
  return screen;
}
- (CGRect)bounds {
  return cgRect(ui::Screen::main().bounds());
}
@end

@implementation UIApplication
+ (UIApplication*)sharedApplication {
  static UIApplication* application = [[UIApplication alloc] init];
  return application;
}
- (BOOL)openURL:(NSURL*)url {
  return url && ui::Application::shared().openURL([url url]);
}
@end

@implementation UIViewController {
  UIView* _view;
}
- (UIView*)view {
  if (!_view) [self loadView];
  return _view;
}
- (void)setView:(UIView*)view {
  _view = view;
}
- (void)loadView {
  _view = [[UIView alloc] initWithFrame:[UIScreen mainScreen].bounds];
}
- (BOOL)isViewLoaded {
  return _view != nil;
}
@end
