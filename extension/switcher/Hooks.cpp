// The eight hooks of the host's switcher classes, installed when the library is loaded.
#include <stdint.h>

#include "base/Memory.h"
#include "base/Numbers.h"
#include "row/RowSettings.h"
#include "switcher/Hooks.h"
#include "switcher/TapdeckView.h"
#include "toolkit/Toolkit.h"

namespace tapdeck {

namespace {

using tk::Receiver;
using tk::Selector;

constexpr double kLandscapeShift = 66;
constexpr double kShiftDuration = 0.3;
constexpr double kHiddenPosition = -80;
constexpr long kFirstLandscapeOrientation = 3;

// What the hooks capture from the host, and the slider they drive. Each field is set only by the
// replacement named above it, replaced each time that hook runs again, and never cleared.
struct Captured {
  // setRootViewController: of SBAppSliderWindowController: a new slider for each root controller.
  tk::TapdeckView slider;
  // init of SBAppSliderController: the object the host's init returned.
  tk::Object switcherController;
  // setRootViewController: of SBAppSliderWindowController: the controller whose view holds the slider.
  tk::Object rootController;
  // loadView of SBAppSliderIconController: its "_scrollView".
  tk::Object iconScrollView;
  // loadView of SBAppSliderScrollingViewController: the superview of its "_scrollView".
  tk::View switcherContainer;
};

// The host's implementations, filled when the hooks are installed; every replacement calls its own
// first.
struct Previous {
  tk::MethodVoidObject setRootViewController = nullptr;
  tk::MethodVoidObject viewDismissing = nullptr;
  tk::MethodVoidBool switcherWillBeDismissed = nullptr;
  tk::MethodReturningObject init = nullptr;
  tk::MethodVoidBool switcherWasPresented = nullptr;
  tk::MethodVoid iconLoadView = nullptr;
  tk::MethodVoid scrollingLoadView = nullptr;
  tk::MethodVoidObject scrollViewDidScroll = nullptr;
};

// Made when the hooks are installed and kept for the life of the process (no static destructor runs).
Captured* gCaptured = nullptr;
Previous gPrevious;

tk::Value readSettings() { return tk::dictionaryWithContentsOfFile(tk::kTapdeckSettingsPath); }

long windowInterfaceOrientation() {
  return tk::msgSendReturningLong(gCaptured->switcherController, tk::sel_registerName("_windowInterfaceOrientation"));
}

void bringIconViewToFront() {
  tk::msgSend(gCaptured->switcherController, tk::sel_registerName("_bringIconViewToFront"));
}

// Moves the switcher container vertically by dy over 0.3 s.
void shiftContainer(double dy) {
  const tk::View container = gCaptured->switcherContainer;
  auto change = [&container, dy] { container.setFrame(container.frame().translated(0, dy)); };
  tk::View::animateWithDuration(kShiftDuration, tk::borrow(change));
}

void replacedSetRootViewController(Receiver self, Selector cmd, Receiver controller) {
  gPrevious.setRootViewController(self, cmd, controller);
  gCaptured->rootController = tk::retained(controller);
  gCaptured->slider = initSliderWithFrame(tk::Rect(0, -120, tk::mainScreenBounds().width(), 120));
  tk::viewOfController(gCaptured->rootController).addSubview(gCaptured->slider);
  tk::NSLog("[-] Tapdeck : TapdeckView added.");
}

void replacedViewDismissing(Receiver self, Selector cmd, Receiver argument) {
  gPrevious.viewDismissing(self, cmd, argument);
  if (!isActive(readSettings())) return;
  if (windowInterfaceOrientation() >= kFirstLandscapeOrientation) {
    shiftContainer(-kLandscapeShift);
    bringIconViewToFront();
  }
  if (gCaptured->slider) setSliderVisible(gCaptured->slider, false, kHiddenPosition);
}

void replacedSwitcherWillBeDismissed(Receiver self, Selector cmd, bool value) {
  gPrevious.switcherWillBeDismissed(self, cmd, value);
  if (gCaptured->slider) removeAllContacts(gCaptured->slider);
  tk::View::cast(gCaptured->iconScrollView).setAlpha(1.0);
  tk::NSLog("[-] Tapdeck : Items removed.");
}

Receiver replacedInit(Receiver self, Selector cmd) {
  Receiver controller = gPrevious.init(self, cmd);
  gCaptured->switcherController = tk::retained(controller);
  return controller;
}

void replacedSwitcherWasPresented(Receiver self, Selector cmd, bool value) {
  gPrevious.switcherWasPresented(self, cmd, value);
  tk::Value settings = readSettings();
  bool active = isActive(settings);
  long orientation = windowInterfaceOrientation();
  if (!active) return;
  if (orientation >= kFirstLandscapeOrientation) {
    shiftContainer(kLandscapeShift);
    bringIconViewToFront();
  }
  double y = gCaptured->switcherContainer.frame().y();
  auto position = static_cast<float>(tk::wrapAdd32(tk::trunc32(y * 0.5), 3));
  if (!gCaptured->slider) return;
  addContactsToSliderWithOrientation(gCaptured->slider, static_cast<int32_t>(orientation), settings);
  gCaptured->slider.setAlpha(1.0);
  setSliderVisible(gCaptured->slider, true, position);
}

void replacedIconLoadView(Receiver self, Selector cmd) {
  gPrevious.iconLoadView(self, cmd);
  gCaptured->iconScrollView = tk::instanceVariable(tk::retained(self), "_scrollView");
}

void replacedScrollingLoadView(Receiver self, Selector cmd) {
  gPrevious.scrollingLoadView(self, cmd);
  tk::View scrollView = tk::View::cast(tk::instanceVariable(tk::retained(self), "_scrollView"));
  gCaptured->switcherContainer = scrollView.superview();
}

void replacedScrollViewDidScroll(Receiver self, Selector cmd, Receiver scrollView) {
  gPrevious.scrollViewDidScroll(self, cmd, scrollView);
  double alpha = 1.0;
  const tk::Object scrolled = tk::retained(scrollView);
  const char* name = tk::class_getName(tk::object_getClass(scrolled));
  if (name && tk::TextView(name) == "SBAppSliderItemScrollView") {
    tk::ScrollView cards = tk::ScrollView::cast(scrolled);
    double offset = cards.contentOffset().y;
    if (offset > 0) alpha = 7 / offset - 0.1;
  }
  gCaptured->slider.setAlpha(alpha);
}

}  // namespace

void installHooks() {
  if (gCaptured) return;
  gCaptured = tk::create<Captured>();

  tk::Class windowController = tk::objc_getClass("SBAppSliderWindowController");
  tk::Class homePageCell = tk::objc_getClass("SBAppSliderHomePageCellView");
  tk::Class switcherController = tk::objc_getClass("SBAppSliderController");
  tk::Class iconController = tk::objc_getClass("SBAppSliderIconController");
  tk::Class scrollingController = tk::objc_getClass("SBAppSliderScrollingViewController");
  auto sel = [](const char* name) { return tk::sel_registerName(name); };

  // clang-format off
  tk::MSHookMessageEx(windowController,    sel("setRootViewController:"),   replacedSetRootViewController,   &gPrevious.setRootViewController);
  tk::MSHookMessageEx(homePageCell,        sel("_viewDismissing:"),         replacedViewDismissing,          &gPrevious.viewDismissing);
  tk::MSHookMessageEx(switcherController,  sel("switcherWillBeDismissed:"), replacedSwitcherWillBeDismissed, &gPrevious.switcherWillBeDismissed);
  tk::MSHookMessageEx(switcherController,  sel("init"),                     replacedInit,                    &gPrevious.init);
  tk::MSHookMessageEx(switcherController,  sel("switcherWasPresented:"),    replacedSwitcherWasPresented,    &gPrevious.switcherWasPresented);
  tk::MSHookMessageEx(iconController,      sel("loadView"),                 replacedIconLoadView,            &gPrevious.iconLoadView);
  tk::MSHookMessageEx(scrollingController, sel("loadView"),                 replacedScrollingLoadView,       &gPrevious.scrollingLoadView);
  tk::MSHookMessageEx(scrollingController, sel("scrollViewDidScroll:"),     replacedScrollViewDidScroll,     &gPrevious.scrollViewDidScroll);
  // clang-format on
}

}  // namespace tapdeck
