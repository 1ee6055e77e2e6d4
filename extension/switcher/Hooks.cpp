#include "switcher/Hooks.h"

#include <string_view>

#include "row/RowSettings.h"
#include "switcher/TapdeckView.h"
#include "toolkit/Toolkit.h"

namespace tapdeck {

namespace {

using foundation::Rect;

constexpr double kLandscapeShift = 66;
constexpr double kShiftDuration = 0.3;
constexpr double kHiddenPosition = -80;
constexpr std::int32_t kFirstLandscapeOrientation = 3;

// What the hooks capture from the host, and the slider they drive. Never cleared.
std::shared_ptr<TapdeckView> gSlider;
rt::Id gSwitcherController;
rt::Id gRootController;
rt::Id gIconScrollView;
ui::ViewPtr gSwitcherContainer;

// The host's implementations, called first by every replacement.
rt::Implementation<void, rt::Object*> gSetRootViewController;
rt::Implementation<void, rt::Object*> gViewDismissing;
rt::Implementation<void, bool> gSwitcherWillBeDismissed;
rt::Implementation<rt::Object*> gInit;
rt::Implementation<void, bool> gSwitcherWasPresented;
rt::Implementation<void> gIconLoadView;
rt::Implementation<void> gScrollingLoadView;
rt::Implementation<void, rt::Object*> gScrollViewDidScroll;

foundation::ValuePtr readSettings() { return foundation::dictionaryWithContentsOfFile(kSettingsPath); }

long windowInterfaceOrientation() {
  return rt::msgSend<long>(gSwitcherController.get(), sel("_windowInterfaceOrientation"));
}

void bringIconViewToFront() { rt::msgSend<void>(gSwitcherController.get(), sel("_bringIconViewToFront")); }

// Moves the switcher container vertically by dy over 0.3 s.
void shiftContainer(double dy) {
  ui::ViewPtr container = gSwitcherContainer;
  ui::View::animateWithDuration(kShiftDuration, [container, dy] {
    if (!container) return;
    Rect frame = container->frame();
    container->setFrame(Rect(frame.x(), frame.y() + dy, frame.width(), frame.height()));
  });
}

// The object held in the receiver's "_scrollView" variable, found through the runtime.
rt::Id scrollViewVariable(rt::Object* self) {
  const rt::Ivar* ivar = rt::class_getInstanceVariable(rt::object_getClass(self), "_scrollView");
  if (!ivar) return nullptr;
  return rt::object_getIvarAtOffset(self, rt::ivar_getOffset(ivar));
}

void replacedSetRootViewController(rt::Object* self, rt::SEL cmd, rt::Object* controller) {
  gSetRootViewController(self, cmd, controller);
  gRootController = rt::ref(controller);
  gSlider = TapdeckView::initSliderWithFrame(Rect(0, -120, ui::Screen::main().bounds().width(), 120));
  if (auto root = rt::as_if<ui::ViewController>(gRootController)) root->view()->addSubview(gSlider);
  foundation::NSLog("[-] Tapdeck : TapdeckView added.");
}

void replacedViewDismissing(rt::Object* self, rt::SEL cmd, rt::Object* argument) {
  gViewDismissing(self, cmd, argument);
  if (!isActive(readSettings())) return;
  if (windowInterfaceOrientation() >= kFirstLandscapeOrientation) {
    shiftContainer(-kLandscapeShift);
    bringIconViewToFront();
  }
  if (gSlider) gSlider->setSliderVisible(false, kHiddenPosition);
}

void replacedSwitcherWillBeDismissed(rt::Object* self, rt::SEL cmd, bool value) {
  gSwitcherWillBeDismissed(self, cmd, value);
  if (gSlider) gSlider->removeAllContacts();
  if (auto icons = rt::as_if<ui::View>(gIconScrollView)) icons->setAlpha(1.0);
  foundation::NSLog("[-] Tapdeck : Items removed.");
}

rt::Object* replacedInit(rt::Object* self, rt::SEL cmd) {
  rt::Object* controller = gInit(self, cmd);
  gSwitcherController = rt::ref(controller);
  return controller;
}

void replacedSwitcherWasPresented(rt::Object* self, rt::SEL cmd, bool value) {
  gSwitcherWasPresented(self, cmd, value);
  foundation::ValuePtr settings = readSettings();
  bool active = isActive(settings);
  long orientation = windowInterfaceOrientation();
  if (!active) return;
  if (orientation >= kFirstLandscapeOrientation) {
    shiftContainer(kLandscapeShift);
    bringIconViewToFront();
  }
  double y = gSwitcherContainer ? gSwitcherContainer->frame().y() : 0;
  auto position = static_cast<float>(foundation::wrapAdd32(foundation::trunc32(y * 0.5), 3));
  if (!gSlider) return;
  gSlider->addContactsToSliderWithOrientation(static_cast<std::int32_t>(orientation), settings);
  gSlider->setAlpha(1.0);
  gSlider->setSliderVisible(true, position);
}

void replacedIconLoadView(rt::Object* self, rt::SEL cmd) {
  gIconLoadView(self, cmd);
  gIconScrollView = scrollViewVariable(self);
}

void replacedScrollingLoadView(rt::Object* self, rt::SEL cmd) {
  gScrollingLoadView(self, cmd);
  auto scrollView = rt::as_if<ui::View>(scrollViewVariable(self));
  gSwitcherContainer = scrollView ? scrollView->superview() : nullptr;
}

void replacedScrollViewDidScroll(rt::Object* self, rt::SEL cmd, rt::Object* scrollView) {
  gScrollViewDidScroll(self, cmd, scrollView);
  double alpha = 1.0;
  const char* name = rt::class_getName(rt::object_getClass(scrollView));
  if (name && std::string_view(name) == "SBAppSliderItemScrollView") {
    auto* cards = rt::as_if<ui::ScrollView>(scrollView);
    double offset = cards ? cards->contentOffset().y : 0;
    if (offset > 0) alpha = 7 / offset - 0.1;
  }
  if (gSlider) gSlider->setAlpha(alpha);
}

}  // namespace

void installHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;

  rt::Class* windowController = rt::objc_getClass("SBAppSliderWindowController");
  rt::Class* homePageCell = rt::objc_getClass("SBAppSliderHomePageCellView");
  rt::Class* switcherController = rt::objc_getClass("SBAppSliderController");
  rt::Class* iconController = rt::objc_getClass("SBAppSliderIconController");
  rt::Class* scrollingController = rt::objc_getClass("SBAppSliderScrollingViewController");

  rt::MSHookMessageEx(windowController, sel("setRootViewController:"), &replacedSetRootViewController,
                      &gSetRootViewController);
  rt::MSHookMessageEx(homePageCell, sel("_viewDismissing:"), &replacedViewDismissing, &gViewDismissing);
  rt::MSHookMessageEx(switcherController, sel("switcherWillBeDismissed:"), &replacedSwitcherWillBeDismissed,
                      &gSwitcherWillBeDismissed);
  rt::MSHookMessageEx(switcherController, sel("init"), &replacedInit, &gInit);
  rt::MSHookMessageEx(switcherController, sel("switcherWasPresented:"), &replacedSwitcherWasPresented,
                      &gSwitcherWasPresented);
  rt::MSHookMessageEx(iconController, sel("loadView"), &replacedIconLoadView, &gIconLoadView);
  rt::MSHookMessageEx(scrollingController, sel("loadView"), &replacedScrollingLoadView, &gScrollingLoadView);
  rt::MSHookMessageEx(scrollingController, sel("scrollViewDidScroll:"), &replacedScrollViewDidScroll,
                      &gScrollViewDidScroll);
}

}  // namespace tapdeck
