/*
 * Finds the element a scenario names by its label, and words the message when that fails. tap()
 * picks one of the visible elements with the label and answers where to touch it, missed()
 * explains why a touch at a point would not reach a given view, and visibility() checks whether
 * the label is shown at all. Nothing is kept between calls: each looks at the host as it is at
 * that moment, so an answer holds only until the screen changes.
 */
#include "tools/sim/engine/LabelTargets.h"

#include "host/ExtensionProbe.h"
#include "tools/sim/session/ScreenReader.h"
#include "tools/sim/support/NumberText.h"

namespace sim {

namespace {

// A label as a scenario word: in double quotes, with '"' and '\' escaped.
std::string quoted(const std::string& label) {
  std::string text = "\"";
  for (char c : label) {
    // Without the escape, a quote inside the label would end the word early, and a trailing
    // backslash would escape the closing quote. A label a"b comes out as "a\"b".
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  return text + "\"";
}

// Each frame is x, y, width and height, in the order of the elements. tap() counts in that same
// order, so the second frame listed is the one `tap "Mail" 2` touches.
std::string framesText(const std::vector<ui::AccessibilityElement>& elements) {
  std::string frames;
  for (const ui::AccessibilityElement& element : elements) {
    const foundation::Rect& f = element.frame;
    frames += (frames.empty() ? "" : ", ") + shownNumber(f.x()) + " " + shownNumber(f.y()) + " " +
              shownNumber(f.width()) + " " + shownNumber(f.height());
  }
  return frames;
}

// `tap "Mail" 1 or tap "Mail" 2`, `tap "Mail" 1, tap "Mail" 2 or tap "Mail" 3`.
std::string choices(const std::string& label, std::size_t count) {
  std::string text;
  for (std::size_t n = 1; n <= count; ++n) {
    if (n > 1) text += n == count ? " or " : ", ";
    text += "tap " + quoted(label) + " " + std::to_string(n);
  }
  return text;
}

}  // namespace

// `number` counts from 1, and 0 means none was asked for. A failure answers a null view with a
// message; a success has no message.
LabelTargets::Target LabelTargets::tap(host::Host& host, const std::string& label, long number) {
  std::vector<ui::AccessibilityElement> found = ScreenReader::labelled(host, label);
  if (found.empty()) {
    return {{}, nullptr, "no visible element labelled " + quoted(label) + " (visible: " +
                             ScreenReader::labelsText(ScreenReader::visibleElements(host)) + ")"};
  }
  const std::string count = std::to_string(found.size()) + " visible element" + (found.size() == 1 ? "" : "s");
  // Several matches without a number are refused rather than guessed at, and the message spells
  // out the commands that would work.
  if (number == 0 && found.size() > 1) {
    return {{}, nullptr, count + " labelled " + quoted(label) + " (frames " + framesText(found) + "); use " +
                             choices(label, found.size())};
  }
  if (number > static_cast<long>(found.size())) {
    return {{}, nullptr, "tap " + quoted(label) + " " + std::to_string(number) + ": only " + count + " labelled " +
                             quoted(label) + " (frames " + framesText(found) + ")"};
  }
  // With number 0 exactly one element is left at this point, so index 0 is the only choice; number
  // 2 takes index 1.
  const ui::AccessibilityElement& element = found[number == 0 ? 0 : static_cast<std::size_t>(number - 1)];
  return {ScreenReader::touchPoint(host, element), element.view, std::nullopt};
}

std::optional<std::string> LabelTargets::missed(host::Host& host, const std::string& label, const ui::View& element,
                                                const foundation::Point& point) {
  // A moving element is let be: the tap's note says why it missed.
  const double now = host.now();
  // The ancestors are checked too, since an animated container carries the element along with it.
  for (const ui::View* view = &element; view; view = view->superview().get()) {
    if (view->isAnimating(now)) return std::nullopt;
  }
  ui::View* reached = host.window().hitTestIgnoringAnimations(point, now);
  // A touch that lands on a view inside the element, such as the text of a button, still counts as
  // reaching it.
  if (reached && (reached == &element || reached->isDescendantOf(&element))) return std::nullopt;
  const std::string at = " at " + shownNumber(point.x) + " " + shownNumber(point.y);
  const std::string what = reached ? std::string(probe::className(reached)) : "nothing";
  // When the view reached is an ancestor, the hit test passed over the element itself, so nothing
  // lies on top of it. Any other view is reported as covering it.
  if (reached && element.isDescendantOf(reached)) {
    return quoted(label) + " takes no touches: a touch" + at + " reaches " + what + " around it";
  }
  return quoted(label) + " is covered" + at + " by " + what;
}

check::CheckResult LabelTargets::visibility(host::Host& host, const std::string& label, bool visible) {
  const bool shown = !ScreenReader::labelled(host, label).empty();
  check::CheckResult result;
  // Several matches count the same as one. With "Mail" on screen and `visible` false, the check
  // fails, expecting hidden "Mail" and getting visible, followed by the labels on screen.
  result.passed = shown == visible;
  result.expected = std::string(visible ? "visible" : "hidden") + " \"" + label + "\"";
  result.got = (shown ? "visible" : "not visible") + std::string(" (visible: ") +
               ScreenReader::labelsText(ScreenReader::visibleElements(host)) + ")";
  return result;
}

}  // namespace sim
