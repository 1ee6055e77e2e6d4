#pragma once

namespace ui {

// What kind of thing an accessibility element is: a set of bits that a screen reader speaks after the
// label ("Mail, button").
using AccessibilityTraits = unsigned;

inline constexpr AccessibilityTraits kAccessibilityTraitNone = 0;
inline constexpr AccessibilityTraits kAccessibilityTraitButton = 1u << 0;
inline constexpr AccessibilityTraits kAccessibilityTraitStaticText = 1u << 1;

}  // namespace ui
