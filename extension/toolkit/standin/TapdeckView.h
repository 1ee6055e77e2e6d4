#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Timer.h"
#include "toolkit/TapdeckClasses.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace tk::standin {

// The stand-in's TapdeckView: a scroll view of the runtime class "TapdeckView" keeping the slider's
// fields. Its methods forward to the shared code; the fields can also be read through the runtime.
class TapdeckView : public ui::ScrollView {
 public:
  static rt::Class* staticClass();

  using ui::ScrollView::ScrollView;

  SliderFields& fields() { return fields_; }

  // The fields in the stand-in's terms.
  std::shared_ptr<foundation::Timer> animationTimer() const;
  std::vector<ui::ViewPtr> contactsMoved() const;
  std::vector<std::shared_ptr<ui::Button>> contactOptionButtons() const;
  std::shared_ptr<ui::Button> contactParent() const;
  std::int32_t actualOrientation() const { return fields_.actualOrientation; }

 private:
  SliderFields fields_;
};

}  // namespace tk::standin
