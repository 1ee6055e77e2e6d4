#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/LibraryLoader.h"
#include "host/SwitcherClasses.h"
#include "ui/Window.h"

namespace host {

struct HostOptions {
  // The device file system, the device root first, then the layers beneath it.
  std::vector<std::filesystem::path> layers;
  std::string device = "iphone5";
};

// The simulated home-screen process: it sets the device up, loads the extension libraries and plays
// the switcher's life, sending every hookable message through the runtime.
class Host {
 public:
  // Sets up a fresh device (clock at 0, no animations, timers, log lines or opened URLs) and loads the
  // extension libraries of the device root.
  explicit Host(HostOptions options);
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  ~Host();

  // Does once what every host on such a device would do first and what a process forked afterwards
  // keeps: registers the switcher's classes, makes its pictures (drawn when first shown) and loads the
  // extension libraries of the layers beneath the device root (see preloadExtensionLibraries), whose
  // initialisers install their hooks. Makes no host and sends no hooked message: the screen, the clock,
  // the log and the opened URLs are left as they are.
  static void prepareProcess(const HostOptions& options);
  // Draws the switcher's pictures for the device now, for processes forked afterwards that will show
  // them.
  static void drawPictures(const std::string& device);

  const std::vector<LoadedLibrary>& libraries() const { return libraries_; }

  // Builds the switcher: the controller's init, both loadView, and the window's root view controller.
  // Later calls do nothing.
  void start();
  bool isStarted() const { return started_; }

  void present();
  enum class DismissOrder { ControllerFirst, CellFirst };
  void dismiss(DismissOrder order = DismissOrder::ControllerFirst);
  // Gives the switcher window a new root view controller (a new switcher controller taking over the
  // card and icon rows).
  void newRootViewController();
  // The user drags an app card (the first one after the home-screen card) vertically to an offset.
  void dragCard(double offset);
  // The user scrolls the card row horizontally to an offset.
  void scrollCards(double offset);
  // 1 and 2 portrait, 3 and 4 landscape.
  void rotate(int orientation);
  int orientation() const { return orientation_; }
  // A touch at a point of the window; answers the view hit.
  ui::ViewPtr tap(const foundation::Point& point);
  void advance(double seconds);
  double now() const;

  ui::Window& window() const { return *windowController_->window(); }
  const std::shared_ptr<WindowController>& windowController() const { return windowController_; }
  const std::shared_ptr<SwitcherController>& switcherController() const { return switcher_; }
  const std::shared_ptr<IconController>& iconController() const { return icons_; }
  const std::shared_ptr<ScrollingViewController>& scrollingController() const { return scrolling_; }
  // The container of the card row, or null before start.
  ui::ViewPtr container() const;

 private:
  std::shared_ptr<SwitcherController> makeSwitcherController();
  void layout();

  HostOptions options_;
  std::vector<LoadedLibrary> libraries_;
  std::shared_ptr<WindowController> windowController_;
  std::shared_ptr<SwitcherController> switcher_;
  std::shared_ptr<IconController> icons_;
  std::shared_ptr<ScrollingViewController> scrolling_;
  bool started_ = false;
  int orientation_ = 1;
};

}  // namespace host
