/*
 * Reads the window's accessibility elements afresh on each query and keeps between calls only the
 * cursor: a view pointer and the label it had. Moving, finding by label and checking the focus all
 * start from the same filtered list, so hidden elements can be neither reached nor matched. The
 * cursor is looked up again by its view, so it follows an element whose label or position has
 * changed.
 */
#include "tools/sim/session/ScreenReader.h"

#include <algorithm>

#include "libs/contacts/NameNormalisation.h"

namespace sim {

std::vector<ui::AccessibilityElement> ScreenReader::visibleElements(host::Host& host) {
  std::vector<ui::AccessibilityElement> elements = ui::accessibilityElements(host.window(), host.now());
  std::erase_if(elements, [](const ui::AccessibilityElement& element) { return !element.visible; });
  return elements;
}

std::vector<ui::AccessibilityElement> ScreenReader::labelled(host::Host& host, const std::string& label) {
  // Both sides are normalised, so an é typed as one character matches one stored as e plus a
  // combining accent.
  const std::string wanted = contacts::nfc(label);
  std::vector<ui::AccessibilityElement> elements = visibleElements(host);
  std::erase_if(elements, [&](const ui::AccessibilityElement& element) { return contacts::nfc(element.label) != wanted; });
  return elements;
}

std::vector<std::string> ScreenReader::traitNames(ui::AccessibilityTraits traits) {
  std::vector<std::string> names;
  if (traits & ui::kAccessibilityTraitButton) names.emplace_back("button");
  if (traits & ui::kAccessibilityTraitStaticText) names.emplace_back("static text");
  return names;
}

std::string ScreenReader::traitsText(ui::AccessibilityTraits traits) {
  std::string text;
  for (const std::string& name : traitNames(traits)) text += (text.empty() ? "" : ", ") + name;
  return text;
}

std::string ScreenReader::spoken(const ui::AccessibilityElement& element) {
  std::string traits = traitsText(element.traits);
  return traits.empty() ? element.label : element.label + ", " + traits;
}

std::string ScreenReader::labelsText(const std::vector<ui::AccessibilityElement>& elements) {
  if (elements.empty()) return "none";
  std::string text;
  for (const ui::AccessibilityElement& element : elements) {
    text += (text.empty() ? "\"" : ", \"") + element.label + "\"";
  }
  return text;
}

foundation::Point ScreenReader::touchPoint(host::Host& host, const ui::AccessibilityElement& element) {
  // Clipping keeps the point on the screen: in a window 320 wide, an element from x 300 to 340 is
  // touched at 310, not at its own centre of 320.
  foundation::Rect window{{0, 0}, host.window().bounds().size};
  return element.frame.intersected(window).center();
}

std::optional<ui::AccessibilityElement> ScreenReader::move(host::Host& host, Move move) {
  std::vector<ui::AccessibilityElement> elements = visibleElements(host);
  if (elements.empty()) return std::nullopt;
  // The stored pointer is only compared, never followed, so a view that has gone is simply not
  // found and the move proceeds as if nothing were focused.
  auto current = std::find_if(elements.begin(), elements.end(),
                              [&](const ui::AccessibilityElement& element) { return element.view == focusedView_; });
  const bool focused = current != elements.end();
  std::size_t index = 0;
  switch (move) {
    case Move::First:
      index = 0;
      break;
    case Move::Last:
      index = elements.size() - 1;
      break;
    case Move::Next:
      // Returning here leaves the cursor on the last element; there is no wrapping round. With
      // three elements, Next goes from index 1 to 2 and then answers nothing.
      if (focused && current + 1 == elements.end()) return std::nullopt;
      index = focused ? static_cast<std::size_t>(current - elements.begin()) + 1 : 0;
      break;
    case Move::Previous:
      if (focused && current == elements.begin()) return std::nullopt;
      index = focused ? static_cast<std::size_t>(current - elements.begin()) - 1 : elements.size() - 1;
      break;
  }
  // The label is copied, so it can still be named in a message after the element has disappeared.
  focusedView_ = elements[index].view;
  focusedLabel_ = elements[index].label;
  return elements[index];
}

// Answers nothing for an element that is hidden or gone but does not clear the cursor, so the same
// view is found again if it comes back.
std::optional<ui::AccessibilityElement> ScreenReader::focused(host::Host& host) const {
  if (!focusedView_) return std::nullopt;
  for (const ui::AccessibilityElement& element : visibleElements(host)) {
    if (element.view == focusedView_) return element;
  }
  return std::nullopt;
}

void ScreenReader::reset() {
  focusedView_ = nullptr;
  focusedLabel_.clear();
}

}  // namespace sim
