/*
 * The first view() call sends loadView, whose registered default stores a plain view through
 * setView; later calls return the stored view.
 */
#include "ui/ViewController.h"

#include "runtime/Runtime.h"
#include "ui/Screen.h"

namespace ui {

namespace {

void loadPlainView(rt::Object* self, rt::SEL) {
  auto* controller = static_cast<ViewController*>(self);
  controller->setView(rt::make<View>(Screen::main().bounds()));
}

}  // namespace

rt::Class* ViewController::staticClass() {
  static rt::Class* cls = [] {
    rt::Class* c = rt::registerClass("UIViewController", rt::Object::staticClass());
    rt::class_addMethod<void>(c, rt::sel_registerName("loadView"), &loadPlainView);
    return c;
  }();
  return cls;
}

ViewPtr ViewController::view() {
  if (!view_) {
    static rt::SEL loadView = rt::sel_registerName("loadView");
    rt::msgSend<void>(this, loadView);
    // A loadView that sets no view still leaves the caller with a plain screen-sized one.
    if (!view_) view_ = rt::make<View>(Screen::main().bounds());
  }
  return view_;
}

}  // namespace ui
