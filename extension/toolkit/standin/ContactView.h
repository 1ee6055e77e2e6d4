#pragma once

#include "foundation/Geometry.h"
#include "ui/View.h"

namespace tk::standin {

// The stand-in's ContactView: a view of the runtime class "ContactView" remembering the centre it rests
// at in the row (setPosition: and getOldPosition are also methods of the class).
class ContactView : public ui::View {
 public:
  static rt::Class* staticClass();

  using ui::View::View;

  void setPosition(const foundation::Point& position) { oldPosition_ = position; }
  foundation::Point getOldPosition() const { return oldPosition_; }

 private:
  foundation::Point oldPosition_;
};

}  // namespace tk::standin
