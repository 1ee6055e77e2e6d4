/*
 * Registers the label's runtime class beneath View's and turns touches off in both constructors,
 * so hit testing passes labels over.
 */
#include "ui/Label.h"

namespace ui {

rt::Class* Label::staticClass() {
  static rt::Class* cls = rt::registerClass("UILabel", View::staticClass());
  return cls;
}

Label::Label() { setUserInteractionEnabled(false); }

Label::Label(const foundation::Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

}  // namespace ui
