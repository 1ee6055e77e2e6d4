#include "toolkit/standin/TapdeckView.h"

#include <string>

#include "foundation/Value.h"
#include "runtime/Runtime.h"
#include "switcher/TapdeckView.h"
#include "toolkit/standin/Bridge.h"
#include "ui/Image.h"

namespace tk::standin {

namespace {

TapdeckView* slider(rt::Object* self) { return static_cast<TapdeckView*>(self); }
tk::TapdeckView handle(rt::Object* self) { return wrap<tk::TapdeckView>(rt::ref(slider(self))); }
tk::View viewOf(rt::Object* view) { return tk::View::cast(retained(toReceiver(view))); }
tk::ContactButton contactOf(rt::Object* button) { return tk::ContactButton::cast(retained(toReceiver(button))); }

// --- shell ---
// A new stand-in object is made whole; the scroll view's initWithFrame: is to give it its frame.
rt::Object* initSliderWithFrameAction(rt::Object* self, rt::SEL, foundation::Rect frame) {
  slider(self)->setFrame(frame);
  tapdeck::initSlider(handle(self));
  return self;
}
void removeAllContactsAction(rt::Object* self, rt::SEL) { tapdeck::removeAllContacts(handle(self)); }
void setSliderVisibleAction(rt::Object* self, rt::SEL, bool visible, float position) {
  tapdeck::setSliderVisible(handle(self), visible, position);
}

// --- row ---
void addContactsAction(rt::Object* self, rt::SEL, std::int32_t orientation, foundation::ValuePtr settings) {
  tapdeck::addContactsToSliderWithOrientation(handle(self), orientation, wrap<tk::Value>(std::move(settings)));
}
void maskAction(rt::Object*, rt::SEL, rt::Object* view, ui::ImagePtr image) {
  tapdeck::mask(viewOf(view), wrap<tk::Image>(std::move(image)));
}

// --- options ---
void contactButtonPressedAction(rt::Object* self, rt::SEL, rt::Object* sender) {
  tapdeck::contactButtonPressed(handle(self), contactOf(sender));
}
void animateViewAction(rt::Object*, rt::SEL, rt::Object* view, foundation::Point point, std::int32_t alpha) {
  tapdeck::animateView(viewOf(view), {point.x, point.y}, alpha);
}
void expandOptionAction(rt::Object* self, rt::SEL, rt::Object* contact) {
  tapdeck::expandOptionForContact(handle(self), contactOf(contact));
}
void compressOptionsAction(rt::Object* self, rt::SEL, rt::Object* contact) {
  tapdeck::compressOptionsForContact(handle(self), contactOf(contact));
}
void optionsAnimationsDidEndAction(rt::Object* self, rt::SEL) {
  tapdeck::allContactsOptionsAnimationsDidEnd(handle(self));
}

// --- actions ---
foundation::ValuePtr adjustPhoneNumberAction(rt::Object* self, rt::SEL) {
  tk::Optional<tk::Text> number = tapdeck::adjustPhoneNumber(handle(self));
  return number ? foundation::Value::string(std::string(number->data(), number->size())) : nullptr;
}
void callViaFaceTimeAction(rt::Object* self, rt::SEL) { tapdeck::callViaFaceTimeNow(handle(self)); }
void callViaPhoneAction(rt::Object* self, rt::SEL) { tapdeck::callViaPhoneNow(handle(self)); }
void sendMessageAction(rt::Object* self, rt::SEL) { tapdeck::sendMessageToContactNow(handle(self)); }
void sendMailAction(rt::Object* self, rt::SEL) { tapdeck::sendMailToContactNow(handle(self)); }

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
  static rt::Class* cls = [] {
    rt::Class* c = rt::registerClass("TapdeckView", ui::ScrollView::staticClass());
    rt::class_addMethod<rt::Object*, foundation::Rect>(c, sel("initSliderWithFrame:"), &initSliderWithFrameAction);
    rt::class_addMethod<void>(c, sel("removeAllContacts"), &removeAllContactsAction);
    rt::class_addMethod<void, bool, float>(c, sel("setSliderVisible:withPosition:"), &setSliderVisibleAction);
    rt::class_addMethod<void, std::int32_t, foundation::ValuePtr>(
        c, sel("addContactsToSliderWithOrientation:andConfigFile:"), &addContactsAction);
    rt::class_addMethod<void, rt::Object*, ui::ImagePtr>(c, sel("mask:with:"), &maskAction);
    rt::class_addMethod<void, rt::Object*>(c, sel("contactButtonPressed:"), &contactButtonPressedAction);
    rt::class_addMethod<void, rt::Object*, foundation::Point, std::int32_t>(c, sel("animateView:ToPoint:WithAlpha:"),
                                                                            &animateViewAction);
    rt::class_addMethod<void, rt::Object*>(c, sel("expandOptionForContact:"), &expandOptionAction);
    rt::class_addMethod<void, rt::Object*>(c, sel("compressOptionsForContact:"), &compressOptionsAction);
    rt::class_addMethod<void>(c, sel("allContactsOptionsAnimationsDidEnd"), &optionsAnimationsDidEndAction);
    rt::class_addMethod<foundation::ValuePtr>(c, sel("adjustPhoneNumber"), &adjustPhoneNumberAction);
    rt::class_addMethod<void>(c, sel("callViaFaceTimeNow"), &callViaFaceTimeAction);
    rt::class_addMethod<void>(c, sel("callViaPhoneNow"), &callViaPhoneAction);
    rt::class_addMethod<void>(c, sel("sendMessageToContactNow"), &sendMessageAction);
    rt::class_addMethod<void>(c, sel("sendMailToContactNow"), &sendMailAction);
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

TapdeckView TapdeckView::newSliderWithFrame(const Rect& frame) {
  auto made = rt::make<standin::TapdeckView>();
  rt::Object* slider = rt::msgSend<rt::Object*, foundation::Rect>(
      made.get(), rt::sel_registerName("initSliderWithFrame:"),
      foundation::Rect(frame.x(), frame.y(), frame.width(), frame.height()));
  return slider ? standin::wrap<TapdeckView>(rt::ref(slider)) : TapdeckView();
}

// The const covers the handle only: the reference is writable and lies inside the slider object,
// so it must not outlive that object.
SliderFields& TapdeckView::fields() const { return standin::raw<standin::TapdeckView>(*this)->fields(); }

}  // namespace tk
