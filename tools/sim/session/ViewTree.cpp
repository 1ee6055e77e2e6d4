#include "tools/sim/session/ViewTree.h"

#include <unordered_set>

#include "host/ExtensionProbe.h"
#include "ui/AccessibilityElements.h"
#include "tools/sim/session/ScreenReader.h"
#include "tools/sim/support/NumberText.h"

namespace sim {

namespace {

using Elements = std::unordered_set<const ui::View*>;

void addLines(const ui::View& view, const foundation::Rect& frame, int depth, double now, const Elements& elements,
              std::vector<std::string>& lines) {
  std::string line(static_cast<std::size_t>(depth) * 2, ' ');
  line += std::string(probe::className(&view)) + " tag " + std::to_string(view.tag()) + " frame " +
          shownNumber(frame.x()) + " " + shownNumber(frame.y()) + " " + shownNumber(frame.width()) + " " +
          shownNumber(frame.height()) + " alpha " + shownNumber(view.shownAlpha(now));
  if (view.isHidden()) line += " hidden";
  if (elements.contains(&view)) {
    line += " label \"" + view.accessibilityLabel().value_or("") + "\"";
    std::string traits = ScreenReader::traitsText(view.accessibilityTraits());
    if (!traits.empty()) line += " traits " + traits;
  }
  lines.push_back(std::move(line));
  // Subviews are placed in this view's bounds, shifted by its bounds origin (a scroll view's offset).
  const double left = frame.x() - view.bounds().origin.x;
  const double top = frame.y() - view.bounds().origin.y;
  for (const ui::ViewPtr& subview : view.subviewList()) {
    if (subview) addLines(*subview, subview->shownFrame(now).translated(left, top), depth + 1, now, elements, lines);
  }
}

}  // namespace

std::vector<std::string> viewTreeLines(const ui::View& window, double now) {
  // The views a screen reader reads: not those inside an element or in a subtree hidden from it.
  Elements elements;
  for (const ui::AccessibilityElement& element : ui::accessibilityElements(window, now)) elements.insert(element.view);
  std::vector<std::string> lines;
  addLines(window, {{0, 0}, window.bounds().size}, 0, now, elements, lines);
  return lines;
}

}  // namespace sim
