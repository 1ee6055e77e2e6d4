#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/Host.h"
#include "ui/AccessibilityElements.h"

namespace sim {

// What a screen reader makes of the host's window: the visible elements in reading order, found by
// their labels (compared in one Unicode form), and a cursor that moves over them as a screen reader's
// swipes do.
class ScreenReader {
 public:
  enum class Move { First, Next, Previous, Last };

  static std::vector<ui::AccessibilityElement> visibleElements(host::Host& host);
  // The visible elements labelled `label`.
  static std::vector<ui::AccessibilityElement> labelled(host::Host& host, const std::string& label);
  // {"button"}, {"static text"}, {"button", "static text"}; none for none.
  static std::vector<std::string> traitNames(ui::AccessibilityTraits traits);
  // "button", "static text", "button, static text"; "" for none.
  static std::string traitsText(ui::AccessibilityTraits traits);
  // What the screen reader says on reaching it: "Marcus Reed, button".
  static std::string spoken(const ui::AccessibilityElement& element);
  // "\"Mail\", \"Safari\"" or "none", for messages.
  static std::string labelsText(const std::vector<ui::AccessibilityElement>& elements);
  // The window point at the centre of the part of the element inside the window.
  static foundation::Point touchPoint(host::Host& host, const ui::AccessibilityElement& element);

  // Moves the cursor; answers the element it moved to, or nothing when it stayed (past the last, before
  // the first, or nothing visible). Next from no focus is the first, previous the last.
  std::optional<ui::AccessibilityElement> move(host::Host& host, Move move);
  // The focused element as it is now, if it is still visible.
  std::optional<ui::AccessibilityElement> focused(host::Host& host) const;
  bool hasFocus() const { return focusedView_ != nullptr; }
  // The label of the focused element when it was focused.
  const std::string& focusedLabel() const { return focusedLabel_; }
  void reset();

 private:
  const ui::View* focusedView_ = nullptr;
  std::string focusedLabel_;
};

}  // namespace sim
