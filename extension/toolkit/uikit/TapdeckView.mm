#include "switcher/TapdeckView.h"
#include "toolkit/uikit/Bridge.h"
#include "toolkit/uikit/TapdeckClasses.h"

namespace {

tk::Value value(id object) { return tk::Value(tk::uikit::counted(object)); }
tk::View view(UIView* object) { return tk::View(tk::uikit::counted(object)); }

// The contact a button's action or the host names: nothing when it is not a ContactButton.
tk::ContactButton contact(id sender) { return tk::ContactButton::cast(tk::Object(tk::uikit::counted(sender))); }

template <class Handle>
NSArray* arrayOf(const tk::Vector<Handle>& items) {
  NSMutableArray* array = [tk::uikit::foundationClass("NSMutableArray") arrayWithCapacity:items.size()];
  for (const Handle& item : items) [array addObject:tk::uikit::object(item)];
  return array;
}

}  // namespace

// The slider. Its fields are one C++ struct kept in the object: the runtime constructs and destroys it
// with the object (clang's .cxx_construct and .cxx_destruct), and its references release what they
// hold when it goes.
@implementation TapdeckView {
  tk::SliderFields _fields;
}

static tk::SliderFields& fieldsOf(TapdeckView* slider) { return slider->_fields; }

// --- shell ---

- (instancetype)initSliderWithFrame:(CGRect)frame {
  self = [super initWithFrame:frame];
  if (!self) return nil;
  tapdeck::initSlider(tk::uikit::slider(self));
  return self;
}
- (void)removeAllContacts {
  tapdeck::removeAllContacts(tk::uikit::slider(self));
}
- (void)setSliderVisible:(BOOL)visible withPosition:(float)position {
  tapdeck::setSliderVisible(tk::uikit::slider(self), visible, position);
}

// --- row ---

- (void)addContactsToSliderWithOrientation:(int)orientation andConfigFile:(NSDictionary*)settings {
  tapdeck::addContactsToSliderWithOrientation(tk::uikit::slider(self), orientation, value(settings));
}
- (void)mask:(UIView*)target with:(UIImage*)image {
  tapdeck::mask(view(target), tk::Image(tk::uikit::counted(image)));
}

// --- options ---

- (void)contactButtonPressed:(id)sender {
  tapdeck::contactButtonPressed(tk::uikit::slider(self), contact(sender));
}
- (void)animateView:(UIView*)target ToPoint:(CGPoint)point WithAlpha:(int)alpha {
  tapdeck::animateView(view(target), tk::uikit::point(point), alpha);
}
- (void)expandOptionForContact:(id)button {
  tapdeck::expandOptionForContact(tk::uikit::slider(self), contact(button));
}
- (void)compressOptionsForContact:(id)button {
  tapdeck::compressOptionsForContact(tk::uikit::slider(self), contact(button));
}
- (void)allContactsOptionsAnimationsDidEnd {
  tapdeck::allContactsOptionsAnimationsDidEnd(tk::uikit::slider(self));
}

// --- actions ---

- (NSString*)adjustPhoneNumber {
  tk::Optional<tk::Text> number = tapdeck::adjustPhoneNumber(tk::uikit::slider(self));
  return number ? tk::uikit::string(*number) : nil;
}
- (void)callViaFaceTimeNow {
  tapdeck::callViaFaceTimeNow(tk::uikit::slider(self));
}
- (void)callViaPhoneNow {
  tapdeck::callViaPhoneNow(tk::uikit::slider(self));
}
- (void)sendMessageToContactNow {
  tapdeck::sendMessageToContactNow(tk::uikit::slider(self));
}
- (void)sendMailToContactNow {
  tapdeck::sendMailToContactNow(tk::uikit::slider(self));
}

// --- fields, read only ---

- (NSTimer*)animationTimer {
  return tk::uikit::object<NSTimer>(_fields.animationTimer);
}
- (NSArray*)contactsMoved {
  return arrayOf(_fields.contactsMoved);
}
- (NSArray*)contactOptionButtons {
  return arrayOf(_fields.contactOptionButtons);
}
- (ContactButton*)contactParent {
  return tk::uikit::object<ContactButton>(_fields.contactParent);
}
- (int)actualOrientation {
  return _fields.actualOrientation;
}

@end

namespace {

// Outside namespace tk, where TapdeckView names the Objective-C class rather than the handle.
TapdeckView* newSlider(CGRect frame) { return [[TapdeckView alloc] initSliderWithFrame:frame]; }

}  // namespace

namespace tk {

TapdeckView uikit::slider(::TapdeckView* slider) { return TapdeckView(counted(slider)); }

TapdeckView TapdeckView::newSliderWithFrame(const Rect& frame) {
  return TapdeckView(uikit::counted(newSlider(uikit::cgRect(frame))));
}

SliderFields& TapdeckView::fields() const { return fieldsOf(uikit::object<::TapdeckView>(*this)); }

}  // namespace tk
