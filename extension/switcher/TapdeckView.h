#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Timer.h"
#include "foundation/Value.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ScrollView.h"

namespace tapdeck {

class ContactButton;

// The slider: the horizontal scroll view of the contact row inside the app switcher. Its shell
// (creation, emptying, showing and hiding) is here; the row, the options and the actions are
// implemented in the folders of those subsystems.
//
// Whether a fan-out is open is kept in the scrolling flag alone: disabled means options are shown.
class TapdeckView : public ui::ScrollView {
 public:
  static rt::Class* staticClass();

  using ui::ScrollView::ScrollView;

  // --- shell ---
  // A new slider with the frame, no horizontal scroll indicator and two empty lists.
  static std::shared_ptr<TapdeckView> initSliderWithFrame(const foundation::Rect& frame);
  // Removes every subview (a snapshot taken first) and resets the content offset; fields stay.
  void removeAllContacts();
  // Shown: 0.4 s to centre y = position, scrolling enabled. Hidden: 0.3 s to centre y = -80.
  void setSliderVisible(bool visible, float position);

  // --- row ---
  void addContactsToSliderWithOrientation(std::int32_t orientation, const foundation::ValuePtr& settings);
  // Installs a new mask layer over the view's whole frame with the image as contents.
  void mask(ui::View* view, const ui::ImagePtr& image);

  // --- options ---
  void contactButtonPressed(ContactButton* sender);
  void animateView(ui::View* view, const foundation::Point& point, std::int32_t alpha);
  void expandOptionForContact(ContactButton* contact);
  void compressOptionsForContact(ContactButton* contact);
  void allContactsOptionsAnimationsDidEnd();

  // --- actions ---
  // The current contact's number without white space and hyphen-minus; absent when there is none.
  std::optional<std::string> adjustPhoneNumber() const;
  void callViaFaceTimeNow();
  void callViaPhoneNow();
  void sendMessageToContactNow();
  void sendMailToContactNow();

  // --- fields ---
  const std::shared_ptr<foundation::Timer>& animationTimer() const { return animationTimer_; }
  const std::vector<ui::ViewPtr>& contactsMoved() const { return contactsMoved_; }
  const std::vector<std::shared_ptr<ui::Button>>& contactOptionButtons() const { return contactOptionButtons_; }
  const std::shared_ptr<ContactButton>& contactParent() const { return contactParent_; }
  std::int32_t actualOrientation() const { return actualOrientation_; }

 private:
  // The main screen's bounds width, or its height in landscape.
  double screenExtent() const;

  std::shared_ptr<foundation::Timer> animationTimer_;
  std::vector<ui::ViewPtr> contactsMoved_;
  std::vector<std::shared_ptr<ui::Button>> contactOptionButtons_;
  std::shared_ptr<ContactButton> contactParent_;
  std::int32_t actualOrientation_ = 0;
};

}  // namespace tapdeck
