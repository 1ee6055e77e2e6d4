#include "tools/sim/engine/LabelTargets.h"

#include "tools/sim/session/ScreenReader.h"
#include "tools/sim/support/NumberText.h"

namespace sim {

LabelTargets::Target LabelTargets::tap(host::Host& host, const std::string& label) {
  std::vector<ui::AccessibilityElement> found = ScreenReader::labelled(host, label);
  if (found.empty()) {
    return {{}, "no visible element labelled \"" + label + "\" (visible: " +
                    ScreenReader::labelsText(ScreenReader::visibleElements(host)) + ")"};
  }
  if (found.size() > 1) {
    std::string frames;
    for (const ui::AccessibilityElement& element : found) {
      const foundation::Rect& f = element.frame;
      frames += (frames.empty() ? "" : ", ") + numberText(f.x()) + " " + numberText(f.y()) + " " + numberText(f.width()) +
                " " + numberText(f.height());
    }
    return {{}, std::to_string(found.size()) + " visible elements labelled \"" + label + "\" (frames " + frames + ")"};
  }
  return {ScreenReader::touchPoint(host, found.front()), std::nullopt};
}

check::CheckResult LabelTargets::visibility(host::Host& host, const std::string& label, bool visible) {
  const bool shown = !ScreenReader::labelled(host, label).empty();
  check::CheckResult result;
  result.passed = shown == visible;
  result.expected = std::string(visible ? "visible" : "hidden") + " \"" + label + "\"";
  result.got = (shown ? "visible" : "not visible") + std::string(" (visible: ") +
               ScreenReader::labelsText(ScreenReader::visibleElements(host)) + ")";
  return result;
}

}  // namespace sim
