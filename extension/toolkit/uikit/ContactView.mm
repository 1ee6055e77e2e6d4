#include "toolkit/uikit/Bridge.h"
#include "toolkit/uikit/TapdeckClasses.h"

// The row cell of one favourite, remembering the centre it rests at.
@implementation ContactView {
  CGPoint _oldPosition;
}

- (void)setPosition:(CGPoint)position {
  _oldPosition = position;
}
- (CGPoint)getOldPosition {
  return _oldPosition;
}

@end

namespace {

// Outside namespace tk, where ContactView names the Objective-C class rather than the handle.
ContactView* newContactView(CGRect frame) { return [[ContactView alloc] initWithFrame:frame]; }
bool isContactView(id object) { return [object isKindOfClass:[ContactView class]]; }
ContactView* cell(const tk::Ref& ref) { return tk::uikit::object<ContactView>(ref); }

}  // namespace

namespace tk {

ContactView ContactView::initWithFrame(const Rect& frame) {
  return ContactView(uikit::counted(newContactView(uikit::cgRect(frame))));
}

ContactView ContactView::cast(const Object& object) {
  return isContactView(uikit::object(object)) ? ContactView(object) : ContactView();
}

void ContactView::setPosition(const Point& position) const { [cell(*this) setPosition:uikit::cgPoint(position)]; }

Point ContactView::getOldPosition() const {
  ::ContactView* view = cell(*this);
  return view ? uikit::point([view getOldPosition]) : Point();
}

}  // namespace tk
