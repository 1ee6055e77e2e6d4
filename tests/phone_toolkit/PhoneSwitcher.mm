#include "PhoneSwitcher.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ObjcCompat.h"
#include "StandIns.h"

// --- the host's switcher classes, as the simulated host has them (host/SwitcherClasses.cpp) ---

@implementation SBAppSliderItemScrollView
@end
@implementation SBAppSliderCardRowScrollView
@end

@implementation SBAppSliderHomePageCellView
- (void)_viewDismissing:(id)sender {
  (void)sender;
}
@end

@implementation SBAppSliderIconController
- (void)loadView {
  UIView* container = [[UIView alloc] initWithFrame:CGRect{{0, 0}, {320, 120}}];
  _scrollView = [[UIScrollView alloc] initWithFrame:CGRect{{0, 0}, {320, 120}}];
  _scrollView.showsHorizontalScrollIndicator = NO;
  for (int i = 0; i < 5; ++i) {
    UIView* icon = [[UIView alloc] initWithFrame:CGRect{{0, 0}, {60, 60}}];
    icon.tag = i;
    [_scrollView addSubview:icon];
  }
  [container addSubview:_scrollView];
  self.view = container;
}
- (UIScrollView*)scrollView {
  return _scrollView;
}
@end

@implementation SBAppSliderScrollingViewController
- (void)loadView {
  UIView* container = [[UIView alloc] initWithFrame:CGRect{{0, 100}, {320, 348}}];
  _scrollView = [[SBAppSliderCardRowScrollView alloc] initWithFrame:CGRect{{0, 0}, {320, 348}}];
  _scrollView.showsHorizontalScrollIndicator = NO;
  _scrollView.delegate = self;
  for (int i = 0; i < 5; ++i) {
    UIScrollView* card = [[SBAppSliderItemScrollView alloc] initWithFrame:CGRect{{0, 0}, {100, 100}}];
    card.tag = i;
    card.delegate = self;
    UIView* face = i == 0 ? [[SBAppSliderHomePageCellView alloc] initWithFrame:CGRect{{0, 0}, {100, 100}}]
                          : [[UIView alloc] initWithFrame:CGRect{{0, 0}, {100, 100}}];
    [card addSubview:face];
    [_scrollView addSubview:card];
  }
  [container addSubview:_scrollView];
  self.view = container;
}
- (UIScrollView*)scrollView {
  return _scrollView;
}
- (void)scrollViewDidScroll:(UIScrollView*)scrollView {
  (void)scrollView;
}
@end

@implementation SBAppSliderController {
  SBAppSliderScrollingViewController* _scrolling;
  SBAppSliderIconController* _icons;
  int _orientation;
  BOOL _presented;
}
- (id)init {
  _orientation = 1;
  return self;
}
- (void)switcherWasPresented:(BOOL)animated {
  (void)animated;
  _presented = YES;
}
- (void)switcherWillBeDismissed:(BOOL)animated {
  (void)animated;
  _presented = NO;
}
- (long)_windowInterfaceOrientation {
  return _orientation;
}
- (void)_bringIconViewToFront {
  if (_icons && [self isViewLoaded]) [self.view addSubview:_icons.view];
}
- (void)setInterfaceOrientation:(int)orientation {
  _orientation = orientation;
}
- (void)setScrolling:(SBAppSliderScrollingViewController*)scrolling icons:(SBAppSliderIconController*)icons {
  _scrolling = scrolling;
  _icons = icons;
  [self.view addSubview:scrolling.view];
  [self.view addSubview:icons.view];
}
@end

@implementation SBAppSliderWindowController {
  UIView* _window;
  UIViewController* _root;
}
- (id)init {
  _window = [[UIView alloc] initWithFrame:[UIScreen mainScreen].bounds];
  return self;
}
- (void)setRootViewController:(UIViewController*)controller {
  [_root.view removeFromSuperview];
  _root = controller;
  if (controller) [_window addSubview:controller.view];
}
- (UIView*)window {
  return _window;
}
@end

// --- the driver ---

namespace phone {

struct Switcher::Objects {
  SBAppSliderWindowController* window;
  SBAppSliderController* controller;
  SBAppSliderIconController* icons;
  SBAppSliderScrollingViewController* scrolling;
};

void loadToolkit(const std::string& path) {
  static void* library = [&] {
    void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!loaded) {
      fprintf(stderr, "the phone's toolkit: %s\n", dlerror());
      abort();
    }
    return loaded;
  }();
  (void)library;
}

Switcher::Switcher(int orientation) : objects_(std::make_unique<Objects>()), orientation_(orientation) {
  // The process's application and screen are there before any switcher, as on the phone.
  [UIApplication sharedApplication];
  [UIScreen mainScreen];
  objects_->window = [[SBAppSliderWindowController alloc] init];
}

Switcher::~Switcher() {
  objects_.reset();
  objc_compat::drainAutoreleased();
}

// The frames the simulated host gives the card row and the icon row (host/Host.cpp's layout).
void Switcher::start() {
  @autoreleasepool {
    SBAppSliderController* controller = [[SBAppSliderController alloc] init];
    [controller setInterfaceOrientation:orientation_];
    objects_->controller = controller;
    objects_->icons = [[SBAppSliderIconController alloc] init];
    [objects_->icons view];
    objects_->scrolling = [[SBAppSliderScrollingViewController alloc] init];
    [objects_->scrolling view];
    [controller setScrolling:objects_->scrolling icons:objects_->icons];
    [objects_->window setRootViewController:controller];

    CGRect screen = [UIScreen mainScreen].bounds;
    bool landscape = orientation_ >= 3;
    CGSize size = landscape ? CGSize{screen.size.height, screen.size.width} : screen.size;
    double top = landscape ? 34 : 100;
    double iconsHeight = landscape ? 90 : 120;
    objects_->scrolling.view.frame = CGRect{{0, top}, {size.width, size.height - top - iconsHeight}};
    objects_->icons.view.frame = CGRect{{0, size.height - iconsHeight}, {size.width, iconsHeight}};
  }
}

void Switcher::present() {
  @autoreleasepool {
    [objects_->controller switcherWasPresented:YES];
  }
}

void Switcher::dismiss() {
  @autoreleasepool {
    [objects_->controller switcherWillBeDismissed:YES];
    UIView* card = [[objects_->scrolling scrollView].subviews objectAtIndex:0];
    SBAppSliderHomePageCellView* home = [card.subviews objectAtIndex:0];
    [home _viewDismissing:nil];
  }
}

void Switcher::dragCard(double offset) {
  @autoreleasepool {
    UIScrollView* card = [[objects_->scrolling scrollView].subviews objectAtIndex:1];
    card.contentOffset = CGPoint{card.contentOffset.x, offset};
  }
}

std::shared_ptr<ui::ScrollView> Switcher::slider() const {
  std::shared_ptr<ui::ScrollView> newest;
  @autoreleasepool {
    if (!objects_->controller) return nullptr;
    NSArray* views = objects_->controller.view.subviews;
    for (NSUInteger i = 0; i < [views count]; ++i) {
      UIView* view = [views objectAtIndex:i];
      if (strcmp(class_getName(object_getClass(view)), "TapdeckView") == 0) {
        newest = std::static_pointer_cast<ui::ScrollView>([view platformView]);
      }
    }
  }
  return newest;
}

void tap(const ui::View& button) {
  @autoreleasepool {
    UIView* view = [UIView viewOf:&button];
    if ([view isKindOfClass:[UIControl class]]) [(UIControl*)view sendActionsForControlEvents:1 << 6];
  }
}

std::string className(const ui::View& view) {
  UIView* made = [UIView viewOf:&view];
  return made ? class_getName(object_getClass(made)) : "(not of the phone's toolkit)";
}

}  // namespace phone
