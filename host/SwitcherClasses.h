#pragma once

#include <memory>
#include <vector>

#include "runtime/Object.h"
#include "ui/Image.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

// The host's app-switcher classes. Everything an extension may hook is a runtime method, and the host
// calls those through the runtime, so a hook takes effect.
namespace host {

// Runtime class names and selectors of the switcher.
inline constexpr const char* kWindowControllerClass = "SBAppSliderWindowController";
inline constexpr const char* kHomePageCellViewClass = "SBAppSliderHomePageCellView";
inline constexpr const char* kSwitcherControllerClass = "SBAppSliderController";
inline constexpr const char* kIconControllerClass = "SBAppSliderIconController";
inline constexpr const char* kScrollingControllerClass = "SBAppSliderScrollingViewController";
inline constexpr const char* kItemScrollViewClass = "SBAppSliderItemScrollView";
inline constexpr const char* kCardRowScrollViewClass = "SBAppSliderCardRowScrollView";

// Registers the classes and their methods with the runtime (once per process).
void registerSwitcherClasses();
// The pictures the switcher shows on the device, made once and kept for the life of the process, so that
// hosts made later (in this process or in processes forked from it) share them, drawn or not.
std::vector<ui::ImagePtr> switcherArtwork(const ui::DeviceProfile& device);

// The controller of the switcher: the root view controller of the switcher window. Its view holds the
// wallpaper, the card row (from the scrolling controller) and the icon row (from the icon controller).
class SwitcherController : public ui::ViewController {
 public:
  static rt::Class* staticClass();

  void setChildren(std::shared_ptr<ui::ViewController> scrolling, std::shared_ptr<ui::ViewController> icons);
  int interfaceOrientation() const { return orientation_; }
  void setInterfaceOrientation(int orientation) { orientation_ = orientation; }
  bool isPresented() const { return presented_; }
  void setPresented(bool presented) { presented_ = presented; }
  const std::shared_ptr<ui::ViewController>& scrollingController() const { return scrolling_; }
  const std::shared_ptr<ui::ViewController>& iconController() const { return icons_; }

 private:
  std::shared_ptr<ui::ViewController> scrolling_;
  std::shared_ptr<ui::ViewController> icons_;
  int orientation_ = 1;
  bool presented_ = false;
};

// Owns the icon row: a horizontal scroll view of app icons, kept in the variable "_scrollView".
class IconController : public ui::ViewController {
 public:
  static rt::Class* staticClass();
  std::shared_ptr<ui::ScrollView> scrollView();
};

// Owns the card row: a scroll view (kept in "_scrollView") inside a container view, holding one
// SBAppSliderItemScrollView per app card, the home-screen card first. It is the delegate of the card
// row and of every card.
class ScrollingViewController : public ui::ViewController {
 public:
  static rt::Class* staticClass();
  std::shared_ptr<ui::ScrollView> scrollView();
  // The cards, the home-screen card first.
  std::vector<std::shared_ptr<ui::ScrollView>> cards();
};

// The home-screen card's content.
class HomePageCellView : public ui::View {
 public:
  static rt::Class* staticClass();
  using ui::View::View;
};

// Puts a root view controller into the switcher window.
class WindowController : public rt::Object {
 public:
  static rt::Class* staticClass();
  WindowController();
  const std::shared_ptr<ui::Window>& window() const { return window_; }

 private:
  std::shared_ptr<ui::Window> window_;
};

}  // namespace host
