#include "switcher/Hooks.h"

#include <functional>
#include <string_view>

#include "row/RowSettings.h"
#include "switcher/TapdeckView.h"
#include "toolkit/standin/LegacyToolkit.h"

namespace tapdeck {

namespace {

using foundation::Rect;

constexpr double kLandscapeShift = 66;
constexpr double kShiftDuration = 0.3;
constexpr double kHiddenPosition = -80;
constexpr std::int32_t kFirstLandscapeOrientation = 3;

// What the hooks capture from the host, and the slider they drive. Each field is set only by the
// replacement named above it, replaced each time that hook runs again, and never cleared.
struct Captured {
  // setRootViewController: of SBAppSliderWindowController: a new slider for each root controller.
  std::shared_ptr<TapdeckView> slider;
  // init of SBAppSliderController: the object the host's init returned.
  rt::Id switcherController;
  // setRootViewController: of SBAppSliderWindowController: the controller whose view holds the slider.
  rt::Id rootController;
  // loadView of SBAppSliderIconController: its "_scrollView".
  rt::Id iconScrollView;
  // loadView of SBAppSliderScrollingViewController: the superview of its "_scrollView".
  ui::ViewPtr switcherContainer;
};

// The host's implementations, filled when the hooks are installed; every replacement calls its own
// first.
struct Previous {
  rt::Implementation<void, rt::Object*> setRootViewController;
  rt::Implementation<void, rt::Object*> viewDismissing;
  rt::Implementation<void, bool> switcherWillBeDismissed;
  rt::Implementation<rt::Object*> init;
  rt::Implementation<void, bool> switcherWasPresented;
  rt::Implementation<void> iconLoadView;
  rt::Implementation<void> scrollingLoadView;
  rt::Implementation<void, rt::Object*> scrollViewDidScroll;
};

Captured gCaptured;
Previous gPrevious;

foundation::ValuePtr readSettings() {
  return foundation::dictionaryWithContentsOfFile(foundation::kTapdeckSettingsPath);
}

long windowInterfaceOrientation() {
  return rt::msgSend<long>(gCaptured.switcherController.get(), sel("_windowInterfaceOrientation"));
}

void bringIconViewToFront() { rt::msgSend<void>(gCaptured.switcherController.get(), sel("_bringIconViewToFront")); }

// Moves the switcher container vertically by dy over 0.3 s.
void shiftContainer(double dy) {
  ui::ViewPtr container = gCaptured.switcherContainer;
  ui::View::animateWithDuration(kShiftDuration, [container, dy] {
    if (container) container->setFrame(container->frame().translated(0, dy));
  });
}

// The object held in the receiver's "_scrollView" variable, found through the runtime.
rt::Id scrollViewVariable(rt::Object* self) {
  const rt::Ivar* ivar = rt::class_getInstanceVariable(rt::object_getClass(self), "_scrollView");
  if (!ivar) return nullptr;
  return rt::object_getIvarAtOffset(self, rt::ivar_getOffset(ivar));
}

void replacedSetRootViewController(rt::Object* self, rt::SEL cmd, rt::Object* controller) {
  gPrevious.setRootViewController(self, cmd, controller);
  gCaptured.rootController = rt::ref(controller);
  gCaptured.slider = TapdeckView::initSliderWithFrame(Rect(0, -120, ui::Screen::main().bounds().width(), 120));
  if (auto root = rt::as_if<ui::ViewController>(gCaptured.rootController)) {
    root->view()->addSubview(gCaptured.slider);
  }
  foundation::NSLog("[-] Tapdeck : TapdeckView added.");
}

void replacedViewDismissing(rt::Object* self, rt::SEL cmd, rt::Object* argument) {
  gPrevious.viewDismissing(self, cmd, argument);
  if (!isActive(readSettings())) return;
  if (windowInterfaceOrientation() >= kFirstLandscapeOrientation) {
    shiftContainer(-kLandscapeShift);
    bringIconViewToFront();
  }
  if (gCaptured.slider) gCaptured.slider->setSliderVisible(false, kHiddenPosition);
}

void replacedSwitcherWillBeDismissed(rt::Object* self, rt::SEL cmd, bool value) {
  gPrevious.switcherWillBeDismissed(self, cmd, value);
  if (gCaptured.slider) gCaptured.slider->removeAllContacts();
  if (auto icons = rt::as_if<ui::View>(gCaptured.iconScrollView)) icons->setAlpha(1.0);
  foundation::NSLog("[-] Tapdeck : Items removed.");
}

rt::Object* replacedInit(rt::Object* self, rt::SEL cmd) {
  rt::Object* controller = gPrevious.init(self, cmd);
  gCaptured.switcherController = rt::ref(controller);
  return controller;
}

void replacedSwitcherWasPresented(rt::Object* self, rt::SEL cmd, bool value) {
  gPrevious.switcherWasPresented(self, cmd, value);
  foundation::ValuePtr settings = readSettings();
  bool active = isActive(settings);
  long orientation = windowInterfaceOrientation();
  if (!active) return;
  if (orientation >= kFirstLandscapeOrientation) {
    shiftContainer(kLandscapeShift);
    bringIconViewToFront();
  }
  double y = gCaptured.switcherContainer ? gCaptured.switcherContainer->frame().y() : 0;
  auto position = static_cast<float>(foundation::wrapAdd32(foundation::trunc32(y * 0.5), 3));
  if (!gCaptured.slider) return;
  gCaptured.slider->addContactsToSliderWithOrientation(static_cast<std::int32_t>(orientation), settings);
  gCaptured.slider->setAlpha(1.0);
  gCaptured.slider->setSliderVisible(true, position);
}

void replacedIconLoadView(rt::Object* self, rt::SEL cmd) {
  gPrevious.iconLoadView(self, cmd);
  gCaptured.iconScrollView = scrollViewVariable(self);
}

void replacedScrollingLoadView(rt::Object* self, rt::SEL cmd) {
  gPrevious.scrollingLoadView(self, cmd);
  auto scrollView = rt::as_if<ui::View>(scrollViewVariable(self));
  gCaptured.switcherContainer = scrollView ? scrollView->superview() : nullptr;
}

void replacedScrollViewDidScroll(rt::Object* self, rt::SEL cmd, rt::Object* scrollView) {
  gPrevious.scrollViewDidScroll(self, cmd, scrollView);
  double alpha = 1.0;
  const char* name = rt::class_getName(rt::object_getClass(scrollView));
  if (name && std::string_view(name) == "SBAppSliderItemScrollView") {
    auto* cards = rt::as_if<ui::ScrollView>(scrollView);
    double offset = cards ? cards->contentOffset().y : 0;
    if (offset > 0) alpha = 7 / offset - 0.1;
  }
  if (gCaptured.slider) gCaptured.slider->setAlpha(alpha);
}

// One row of the hook table: the host class, the selector, the replacement and the slot that keeps the
// host's implementation. The replacement and the slot have the method's own signature.
struct Hook {
  template <class R, class... A>
  Hook(rt::Class* cls, const char* selector, rt::Implementation<R, A...> replacement,
       rt::Implementation<R, A...>* previous)
      : install([=] { rt::MSHookMessageEx(cls, sel(selector), replacement, previous); }) {}

  std::function<void()> install;
};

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

  // clang-format off
  const Hook hooks[] = {
      {windowController,    "setRootViewController:",   replacedSetRootViewController,   &gPrevious.setRootViewController},
      {homePageCell,        "_viewDismissing:",         replacedViewDismissing,          &gPrevious.viewDismissing},
      {switcherController,  "switcherWillBeDismissed:", replacedSwitcherWillBeDismissed, &gPrevious.switcherWillBeDismissed},
      {switcherController,  "init",                     replacedInit,                    &gPrevious.init},
      {switcherController,  "switcherWasPresented:",    replacedSwitcherWasPresented,    &gPrevious.switcherWasPresented},
      {iconController,      "loadView",                 replacedIconLoadView,            &gPrevious.iconLoadView},
      {scrollingController, "loadView",                 replacedScrollingLoadView,       &gPrevious.scrollingLoadView},
      {scrollingController, "scrollViewDidScroll:",     replacedScrollViewDidScroll,     &gPrevious.scrollViewDidScroll},
  };
  // clang-format on
  for (const Hook& hook : hooks) hook.install();
}

}  // namespace tapdeck
