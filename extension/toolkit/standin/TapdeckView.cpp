#include "toolkit/standin/TapdeckView.h"

#include "runtime/Runtime.h"
#include "toolkit/standin/Bridge.h"

namespace tk::standin {

namespace {

// The cast is unchecked. It holds because these functions are installed only on the class
// registered below, so self must be a TapdeckView or something derived from it.
TapdeckView* slider(rt::Object* self) { return static_cast<TapdeckView*>(self); }
tk::TapdeckView handle(rt::Object* self) { return wrap<tk::TapdeckView>(rt::ref(slider(self))); }

void contactButtonPressedAction(rt::Object* self, rt::SEL, rt::Object* sender) {
  tapdeck::contactButtonPressed(handle(self), tk::ContactButton::cast(retained(toReceiver(sender))));
}
void callViaFaceTimeAction(rt::Object* self, rt::SEL) { tapdeck::callViaFaceTimeNow(handle(self)); }
void callViaPhoneAction(rt::Object* self, rt::SEL) { tapdeck::callViaPhoneNow(handle(self)); }
void sendMessageAction(rt::Object* self, rt::SEL) { tapdeck::sendMessageToContactNow(handle(self)); }
void sendMailAction(rt::Object* self, rt::SEL) { tapdeck::sendMailToContactNow(handle(self)); }
void optionsAnimationsDidEndAction(rt::Object* self, rt::SEL) {
  tapdeck::allContactsOptionsAnimationsDidEnd(handle(self));
}

// Read-only views of the fields, for whoever inspects a slider through the runtime.
std::vector<ui::ViewPtr> contactsMovedOf(rt::Object* self, rt::SEL) { return slider(self)->contactsMoved(); }
std::vector<std::shared_ptr<ui::Button>> contactOptionButtonsOf(rt::Object* self, rt::SEL) {
  return slider(self)->contactOptionButtons();
}
std::shared_ptr<ui::Button> contactParentOf(rt::Object* self, rt::SEL) { return slider(self)->contactParent(); }
std::shared_ptr<foundation::Timer> animationTimerOf(rt::Object* self, rt::SEL) {
  return slider(self)->animationTimer();
}
std::int32_t actualOrientationOf(rt::Object* self, rt::SEL) { return slider(self)->actualOrientation(); }

rt::SEL sel(const char* name) { return rt::sel_registerName(name); }

}  // namespace

rt::Class* TapdeckView::staticClass() {
  // The initialiser of a local static runs once, on the first call, so the class is registered a
  // single time and later calls return the same pointer.
  static rt::Class* cls = [] {
    rt::Class* c = rt::registerClass("TapdeckView", ui::ScrollView::staticClass());
    // The template arguments give the return type and then the parameters after self and the
    // selector. They must agree with the function's signature, and a selector taking one argument
    // ends in a colon.
    rt::class_addMethod<void, rt::Object*>(c, sel("contactButtonPressed:"), &contactButtonPressedAction);
    rt::class_addMethod<void>(c, sel("callViaFaceTimeNow"), &callViaFaceTimeAction);
    rt::class_addMethod<void>(c, sel("callViaPhoneNow"), &callViaPhoneAction);
    rt::class_addMethod<void>(c, sel("sendMessageToContactNow"), &sendMessageAction);
    rt::class_addMethod<void>(c, sel("sendMailToContactNow"), &sendMailAction);
    rt::class_addMethod<void>(c, sel("allContactsOptionsAnimationsDidEnd"), &optionsAnimationsDidEndAction);
    rt::class_addMethod<std::vector<ui::ViewPtr>>(c, sel("contactsMoved"), &contactsMovedOf);
    rt::class_addMethod<std::vector<std::shared_ptr<ui::Button>>>(c, sel("contactOptionButtons"),
                                                                  &contactOptionButtonsOf);
    rt::class_addMethod<std::shared_ptr<ui::Button>>(c, sel("contactParent"), &contactParentOf);
    rt::class_addMethod<std::shared_ptr<foundation::Timer>>(c, sel("animationTimer"), &animationTimerOf);
    rt::class_addMethod<std::int32_t>(c, sel("actualOrientation"), &actualOrientationOf);
    return c;
  }();
  return cls;
}

std::shared_ptr<foundation::Timer> TapdeckView::animationTimer() const {
  return shared<foundation::Timer>(fields_.animationTimer);
}

// Builds a new vector on each call, in the fields' order, so adding to or erasing from the result
// leaves the slider's own list as it is.
std::vector<ui::ViewPtr> TapdeckView::contactsMoved() const {
  std::vector<ui::ViewPtr> views;
  for (const tk::View& view : fields_.contactsMoved) views.push_back(shared<ui::View>(view));
  return views;
}

std::vector<std::shared_ptr<ui::Button>> TapdeckView::contactOptionButtons() const {
  std::vector<std::shared_ptr<ui::Button>> buttons;
  for (const tk::Button& button : fields_.contactOptionButtons) buttons.push_back(shared<ui::Button>(button));
  return buttons;
}

std::shared_ptr<ui::Button> TapdeckView::contactParent() const { return shared<ui::Button>(fields_.contactParent); }

}  // namespace tk::standin

namespace tk {

TapdeckView TapdeckView::initWithFrame(const Rect& frame) {
  return standin::wrap<TapdeckView>(
      rt::make<standin::TapdeckView>(foundation::Rect(frame.x(), frame.y(), frame.width(), frame.height())));
}

// The const covers the handle only: the reference is writable and lies inside the slider object,
// so it must not outlive that object.
SliderFields& TapdeckView::fields() const { return standin::raw<standin::TapdeckView>(*this)->fields(); }

}  // namespace tk
