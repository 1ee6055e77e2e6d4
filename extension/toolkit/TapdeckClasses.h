#pragma once

// The extension's three classes, as each toolkit makes them: a thin class of the platform (TapdeckView a
// scroll view, ContactButton a button, ContactView a view) registered with the runtime under that name,
// keeping the fields below and forwarding its methods to the shared code declared at the end.
#include <stdint.h>

#include "toolkit/Foundation.h"
#include "toolkit/Geometry.h"
#include "toolkit/Optional.h"
#include "toolkit/Text.h"
#include "toolkit/UIKit.h"
#include "toolkit/Vector.h"

namespace tk {

// The avatar of one favourite, and the record of what can be done with it: the number as the
// favourites file stores it, the favourite's kind (unconverted) and the person's e-mail addresses by
// label. The setters keep the very value given; the getters (also methods of the class, for the
// runtime) hand it out; all start as nothing.
class ContactButton : public Button {
 public:
  ContactButton() = default;
  explicit ContactButton(Ref ref) : Button(static_cast<Ref&&>(ref)) {}
  static ContactButton initWithFrame(const Rect& frame);
  // Nothing when the object is not a ContactButton.
  static ContactButton cast(const Object& object);

  void setPhoneNumber(const Value& number) const;
  void setKindOfCall(const Value& kind) const;
  void setMailAdress(const Value& mail) const;
  Value getPhoneNumber() const;
  Value getKindOfCall() const;
  Value getMailAdress() const;
};

// The row cell of one favourite: holds its avatar button and name label, and remembers the centre it
// rests at in the row (getOldPosition, also a method of the class; (0, 0) at first).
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

// The slider: the horizontal scroll view of the contact row inside the app switcher. Its methods
// (contactButtonPressed:, callViaFaceTimeNow, callViaPhoneNow, sendMessageToContactNow,
// sendMailToContactNow, allContactsOptionsAnimationsDidEnd, and the others of the shared code below)
// forward to the shared code.
class TapdeckView : public ScrollView {
 public:
  TapdeckView() = default;
  explicit TapdeckView(Ref ref) : ScrollView(static_cast<Ref&&>(ref)) {}
  // A new slider of the class, with empty fields.
  static TapdeckView initWithFrame(const Rect& frame);

  SliderFields& fields() const;
};

}  // namespace tk

// The shared code the classes' methods forward to (switcher/, row/, options/, actions/).
namespace tapdeck {

// --- shell ---
// A new slider with the frame, no horizontal scroll indicator and two empty lists.
tk::TapdeckView initSliderWithFrame(const tk::Rect& frame);
// Removes every subview (a snapshot taken first) and resets the content offset; fields stay.
void removeAllContacts(const tk::TapdeckView& slider);
// Shown: 0.4 s to centre y = position, scrolling enabled. Hidden: 0.3 s to centre y = -80.
void setSliderVisible(const tk::TapdeckView& slider, bool visible, float position);

// --- row ---
void addContactsToSliderWithOrientation(const tk::TapdeckView& slider, int32_t orientation,
                                        const tk::Value& settings);
// Installs a new mask layer over the view's whole frame with the image as contents.
void mask(const tk::View& view, const tk::Image& image);

// --- options (a sender or contact that is not a ContactButton comes as nothing) ---
void contactButtonPressed(const tk::TapdeckView& slider, const tk::ContactButton& sender);
void animateView(const tk::View& view, const tk::Point& point, int32_t alpha);
void expandOptionForContact(const tk::TapdeckView& slider, const tk::ContactButton& contact);
void compressOptionsForContact(const tk::TapdeckView& slider, const tk::ContactButton& contact);
void allContactsOptionsAnimationsDidEnd(const tk::TapdeckView& slider);

// --- actions ---
// The current contact's number without white space and hyphen-minus; nothing when there is none.
tk::Optional<tk::Text> adjustPhoneNumber(const tk::TapdeckView& slider);
void callViaFaceTimeNow(const tk::TapdeckView& slider);
void callViaPhoneNow(const tk::TapdeckView& slider);
void sendMessageToContactNow(const tk::TapdeckView& slider);
void sendMailToContactNow(const tk::TapdeckView& slider);

// --- the library's entry ---
// Looks the host's switcher classes up by name and installs the eight hooks, in order. Installing
// happens once per process; later calls do nothing. The load-time initialiser calls it.
void installHooks();

}  // namespace tapdeck
