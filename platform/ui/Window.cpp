/*
 * Keeps the root view the size of the window: a new controller or orientation sets its frame from
 * the window's bounds.
 */
#include "ui/Window.h"

#include "runtime/Runtime.h"
#include "ui/Screen.h"

namespace ui {

rt::Class* Window::staticClass() {
  static rt::Class* cls = rt::registerClass("UIWindow", View::staticClass());
  return cls;
}

Window::Window() : View(Screen::main().bounds()) {}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  // Checking first avoids loading a view only to remove it.
  if (rootViewController_ && rootViewController_->isViewLoaded()) rootViewController_->view()->removeFromSuperview();
  rootViewController_ = std::move(controller);
  if (!rootViewController_) return;
  ViewPtr root = rootViewController_->view();
  root->setFrame(bounds());
  addSubview(root);
}

void Window::setInterfaceOrientation(int orientation) {
  orientation_ = orientation;
  layoutForOrientation();
}

void Window::layoutForOrientation() {
  foundation::Size portrait = Screen::main().bounds().size;
  // On a 320 by 480 screen, orientation 3 gives 480 by 320 and 1 keeps 320 by 480.
  foundation::Size size = orientation_ >= 3 ? foundation::Size{portrait.height, portrait.width} : portrait;
  setFrame({{0, 0}, size});
  if (rootViewController_ && rootViewController_->isViewLoaded()) rootViewController_->view()->setFrame(bounds());
}

ViewPtr Window::tap(const foundation::Point& point, double now) {
  View* hit = hitTest(point, now);
  if (!hit) return nullptr;
  // Held so that the view outlives a touchUpInside that removes it from the tree.
  ViewPtr keep = rt::ref(hit);
  keep->touchUpInside();
  return keep;
}

}  // namespace ui
