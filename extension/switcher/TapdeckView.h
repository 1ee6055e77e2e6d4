#pragma once

// The slider's methods, which the toolkit's class TapdeckView (toolkit/TapdeckClasses.h) answers by
// forwarding here: its shell (switcher/), the row (row/), the options (options/) and the actions
// (actions/). A sender or contact that is not a ContactButton comes as nothing.
#include <stdint.h>

#include "base/Optional.h"
#include "base/Text.h"
#include "toolkit/TapdeckClasses.h"

namespace tapdeck {

// --- shell ---
// A new slider with the frame (the class's initSliderWithFrame:); nothing when the scroll view's
// initialiser gives nothing.
tk::TapdeckView initSliderWithFrame(const tk::Rect& frame);
// The rest of initSliderWithFrame:, once the scroll view's initWithFrame: has made the slider: no
// horizontal scroll indicator and two empty lists.
void initSlider(const tk::TapdeckView& slider);
// Removes every subview (a snapshot taken first) and resets the content offset; fields stay.
void removeAllContacts(const tk::TapdeckView& slider);
// Shown: 0.4 s to centre y = position, scrolling enabled. Hidden: 0.3 s to centre y = -80.
void setSliderVisible(const tk::TapdeckView& slider, bool visible, float position);

// --- row ---
void addContactsToSliderWithOrientation(const tk::TapdeckView& slider, int32_t orientation,
                                        const tk::Value& settings);
// Installs a new mask layer over the view's whole frame with the image as contents.
void mask(const tk::View& view, const tk::Image& image);

// --- options ---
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

// --- what the folders share of the slider ---
// Whether a fan-out is open is kept in the scrolling flag alone: disabled means options are shown.

// The main screen's bounds width, or its height in landscape (the orientation of the last build).
double screenExtent(const tk::TapdeckView& slider);

}  // namespace tapdeck
