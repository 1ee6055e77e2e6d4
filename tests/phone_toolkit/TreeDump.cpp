/*
 * Turns a view tree into text that two toolkits' runs can be compared by. dumpTree starts a
 * depth-first walk in which dumpView appends a view's line to one shared string before descending,
 * so both nesting and sibling order affect the result. Small formatters keep numbers, colours and
 * missing values uniform.
 */
#include "TreeDump.h"

#include <cstdio>

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace {

// Ten significant digits hide rounding noise: 0.1 + 0.2 prints as 0.3. The longest results, such
// as -1.234567891e-308, fit well within 32 bytes.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

std::string rect(const foundation::Rect& r) {
  return "(" + number(r.x()) + "," + number(r.y()) + "," + number(r.width()) + "," + number(r.height()) + ")";
}

std::string color(const ui::Color& c) {
  return "rgba(" + number(c.red) + "," + number(c.green) + "," + number(c.blue) + "," + number(c.alpha) + ")";
}

// Quotes keep an empty text ("") distinct from an absent one (nil).
std::string text(const std::optional<std::string>& t) { return t ? "\"" + *t + "\"" : "nil"; }

// Compares source and size only; two images that differ just in their pixels read the same.
std::string image(const ui::ImagePtr& picture) {
  if (!picture) return "nil";
  return picture->source() + " " + std::to_string(picture->width()) + "x" + std::to_string(picture->height());
}

void dumpView(const ui::View& view, const ClassNameOf& className, int depth, std::string& out) {
  std::string line(static_cast<std::size_t>(depth) * 2, ' ');
  line += className(view) + " frame=" + rect(view.frame()) + " alpha=" + number(view.alpha()) +
          " hidden=" + std::to_string(view.isHidden()) + " tag=" + std::to_string(view.tag());
  if (view.backgroundColor()) line += " background=" + color(*view.backgroundColor());
  line += " accessible=" + std::to_string(view.isAccessibilityElement()) + " label=" + text(view.accessibilityLabel());
  // The casts also accept subclasses, and the checks are independent, so each part is added on its
  // own merits.
  if (const auto* scroll = dynamic_cast<const ui::ScrollView*>(&view)) {
    foundation::Size size = scroll->contentSize();
    line += " offset=(" + number(scroll->contentOffset().x) + "," + number(scroll->contentOffset().y) + ")" +
            " contentSize=(" + number(size.width) + "," + number(size.height) + ")" +
            " scrolls=" + std::to_string(scroll->isScrollEnabled()) +
            " horizontalIndicator=" + std::to_string(scroll->showsHorizontalScrollIndicator());
  }
  if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
    // Only the normal state is read, so a difference in another state's image or title does not
    // show.
    line += " image=" + image(button->imageForState(ui::kControlStateNormal)) +
            " title=" + text(button->titleForState(ui::kControlStateNormal));
    if (const auto& titleColor = button->titleColorForState(ui::kControlStateNormal)) line += " titleColor=" + color(*titleColor);
    line += " adjustsImage=" + std::to_string(button->adjustsImageWhenHighlighted());
  }
  if (const auto* label = dynamic_cast<const ui::Label*>(&view)) {
    line += " text=" + text(label->text()) + " textColor=" + color(label->textColor()) +
            " font=" + number(label->font().pointSize) + " alignment=" + std::to_string(label->textAlignment());
  }
  if (const auto& layer = view.layerIfAny()) {
    line += " layer=" + rect(layer->frame()) + " contents=" + image(layer->contents());
    // One level only: a mask's own mask is not followed.
    if (const auto& mask = layer->mask()) line += " mask=" + rect(mask->frame()) + " " + image(mask->contents());
  }
  out += line + "\n";
  // Subviews are dereferenced unchecked, so the list must hold no null pointers.
  for (const ui::ViewPtr& subview : view.subviewList()) dumpView(*subview, className, depth + 1, out);
}

}  // namespace

std::string dumpTree(const ui::View* root, const ClassNameOf& className) {
  // A null root is a valid input: it yields a fixed line that compares equal when both sides have
  // no view yet.
  if (!root) return "(no view)\n";
  std::string out;
  dumpView(*root, className, 0, out);
  return out;
}
