#include "switcher/TapdeckView.h"

#include "actions/ContactButton.h"
#include "toolkit/standin/LegacyToolkit.h"

namespace tapdeck {

namespace {

TapdeckView* slider(rt::Object* self) { return static_cast<TapdeckView*>(self); }

void contactButtonPressedAction(rt::Object* self, rt::SEL, rt::Object* sender) {
  slider(self)->contactButtonPressed(rt::as_if<ContactButton>(sender));
}
void callViaFaceTimeAction(rt::Object* self, rt::SEL) { slider(self)->callViaFaceTimeNow(); }
void callViaPhoneAction(rt::Object* self, rt::SEL) { slider(self)->callViaPhoneNow(); }
void sendMessageAction(rt::Object* self, rt::SEL) { slider(self)->sendMessageToContactNow(); }
void sendMailAction(rt::Object* self, rt::SEL) { slider(self)->sendMailToContactNow(); }
void optionsAnimationsDidEndAction(rt::Object* self, rt::SEL) { slider(self)->allContactsOptionsAnimationsDidEnd(); }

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

}  // namespace

rt::Class* TapdeckView::staticClass() {
  static rt::Class* cls = [] {
    rt::Class* c = rt::registerClass("TapdeckView", ui::ScrollView::staticClass());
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

std::shared_ptr<TapdeckView> TapdeckView::initSliderWithFrame(const foundation::Rect& frame) {
  auto slider = rt::make<TapdeckView>(frame);
  if (!slider) return nullptr;
  slider->setShowsHorizontalScrollIndicator(false);
  slider->contactOptionButtons_.clear();
  slider->contactsMoved_.clear();
  return slider;
}

void TapdeckView::removeAllContacts() {
  for (const ui::ViewPtr& view : subviews()) view->removeFromSuperview();
  setContentOffset({0, 0});
}

void TapdeckView::setSliderVisible(bool visible, float position) {
  auto self = rt::ref(this);
  if (visible) {
    ui::View::animateWithDuration(0.4, [self, position] {
      self->setCenter({self->center().x, static_cast<double>(position)});
      self->setScrollEnabled(true);
    });
    return;
  }
  ui::View::animateWithDuration(0.3, [self] { self->setCenter({self->center().x, -80}); });
}

double TapdeckView::screenExtent() const {
  foundation::Rect bounds = ui::Screen::main().bounds();
  return actualOrientation_ >= 3 ? bounds.height() : bounds.width();
}

}  // namespace tapdeck
