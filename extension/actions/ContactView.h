#pragma once

#include "foundation/Geometry.h"
#include "ui/View.h"

namespace tapdeck {

// The row cell of one favourite: holds its avatar button and name label, and remembers the centre
// it rests at in the row.
class ContactView : public ui::View {
 public:
  static rt::Class* staticClass();

  using ui::View::View;

  void setPosition(const foundation::Point& position) { oldPosition_ = position; }
  foundation::Point getOldPosition() const { return oldPosition_; }

 private:
  foundation::Point oldPosition_;
};

}  // namespace tapdeck
