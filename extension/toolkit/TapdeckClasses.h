#pragma once

// The extension's three classes, as each toolkit makes them: a thin class of the platform (TapdeckView a
// scroll view, ContactButton a button, ContactView a view) registered with the runtime under that name,
// keeping the fields below. Each answers the same selectors on every toolkit; the slider's methods
// forward to the shared code (switcher/TapdeckView.h).
#include <stdint.h>

#include "base/Optional.h"
#include "base/Text.h"
#include "base/Vector.h"
#include "toolkit/Foundation.h"
#include "toolkit/Geometry.h"
#include "toolkit/UIKit.h"

namespace tk {

// The avatar of one favourite, and the record of what can be done with it: the number as the
// favourites file stores it, the favourite's kind (unconverted) and the person's e-mail addresses by
// label. The setters keep the very value given; the getters hand it out; all start as nothing.
class ContactButton : public Button {
 public:
  ContactButton() = default;
  explicit ContactButton(Ref ref) : Button(static_cast<Ref&&>(ref)) {}
  static ContactButton initWithFrame(const Rect& frame);
  // Nothing when the object is not a ContactButton.
  static ContactButton cast(const Object& object);

  void setPhoneNumber(Value number) const;
  void setKindOfCall(Value kind) const;
  void setMailAdress(Value mail) const;
  Value getPhoneNumber() const;
  Value getKindOfCall() const;
  Value getMailAdress() const;
};

// The row cell of one favourite: holds its avatar button and name label, and remembers the centre it
// rests at in the row ((0, 0) at first).
class ContactView : public View {
 public:
  ContactView() = default;
  explicit ContactView(Ref ref) : View(static_cast<Ref&&>(ref)) {}
  static ContactView initWithFrame(const Rect& frame);
  // Nothing when the object is not a ContactView.
  static ContactView cast(const Object& object);

  void setPosition(const Point& position) const;
  Point getOldPosition() const;
};

// What a slider keeps besides its view: the collapse timer, the contacts a fan-out moved aside, the
// option buttons shown, the contact whose options they are, and the orientation of the last build.
struct SliderFields {
  Timer animationTimer;
  Vector<View> contactsMoved;
  Vector<Button> contactOptionButtons;
  ContactButton contactParent;
  int32_t actualOrientation = 0;
};

// The slider: the horizontal scroll view of the contact row inside the app switcher.
class TapdeckView : public ScrollView {
 public:
  TapdeckView() = default;
  explicit TapdeckView(Ref ref) : ScrollView(static_cast<Ref&&>(ref)) {}
  // A new object of the class sent initSliderWithFrame:, which initialises it as a scroll view with the
  // frame (initWithFrame:) and then hands it to tapdeck::initSlider; nothing when that gives nothing.
  static TapdeckView newSliderWithFrame(const Rect& frame);

  // The fields of a slider. The one exception to the rule of empty references (toolkit/Toolkit.h): a
  // slider's methods run on a slider, and only they reach its fields.
  SliderFields& fields() const;
};

}  // namespace tk
