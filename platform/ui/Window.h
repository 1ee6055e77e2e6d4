#pragma once

#include <memory>

#include "ui/View.h"
#include "ui/ViewController.h"

namespace ui {

// The screen's window. Its bounds follow the interface orientation (landscape swaps the screen's
// width and height), and its root view controller's view fills it.
class Window : public View {
 public:
  static rt::Class* staticClass();

  Window();

  const std::shared_ptr<ViewController>& rootViewController() const { return rootViewController_; }
  void setRootViewController(std::shared_ptr<ViewController> controller);

  int interfaceOrientation() const { return orientation_; }
  void setInterfaceOrientation(int orientation);  // 1 and 2 portrait, 3 and 4 landscape

  // A touch down and up at a point of the window: the view hit takes a touch-up-inside. Answers the
  // view hit, or null.
  ViewPtr tap(const foundation::Point& point, double now);

 private:
  void layoutForOrientation();

  std::shared_ptr<ViewController> rootViewController_;
  int orientation_ = 1;
};

}  // namespace ui
