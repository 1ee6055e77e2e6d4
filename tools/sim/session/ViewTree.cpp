#include "tools/sim/session/ViewTree.h"

#include "host/ExtensionProbe.h"
#include "tools/sim/session/ScreenReader.h"
#include "tools/sim/support/NumberText.h"

namespace sim {

namespace {

void addLines(const ui::View& view, const foundation::Rect& frame, int depth, double now, std::vector<std::string>& lines) {
  std::string line(static_cast<std::size_t>(depth) * 2, ' ');
  line += std::string(probe::className(&view)) + " tag " + std::to_string(view.tag()) + " frame " +
          numberText(frame.x()) + " " + numberText(frame.y()) + " " + numberText(frame.width()) + " " +
          numberText(frame.height()) + " alpha " + numberText(view.shownAlpha(now));
  if (view.isHidden()) line += " hidden";
  if (view.isAccessibilityElement()) {
    line += " label \"" + view.accessibilityLabel().value_or("") + "\"";
    std::string traits = ScreenReader::traitsText(view.accessibilityTraits());
    if (!traits.empty()) line += " traits " + traits;
  }
  lines.push_back(std::move(line));
  // Subviews are placed in this view's bounds, shifted by its bounds origin (a scroll view's offset).
  const double left = frame.x() - view.bounds().origin.x;
  const double top = frame.y() - view.bounds().origin.y;
  for (const ui::ViewPtr& subview : view.subviewList()) {
    if (subview) addLines(*subview, subview->shownFrame(now).translated(left, top), depth + 1, now, lines);
  }
}

}  // namespace

std::vector<std::string> viewTreeLines(const ui::View& window, double now) {
  std::vector<std::string> lines;
  addLines(window, {{0, 0}, window.bounds().size}, 0, now, lines);
  return lines;
}

}  // namespace sim
