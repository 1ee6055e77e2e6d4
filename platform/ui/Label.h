#pragma once

#include <optional>
#include <string>

#include "ui/View.h"

namespace ui {

inline constexpr int kTextAlignmentLeft = 0;
inline constexpr int kTextAlignmentCenter = 1;
inline constexpr int kTextAlignmentRight = 2;

// A line of text in a font, a colour and an alignment. Labels take no touches by default. A label with
// text is an accessibility element labelled with it; every label has the static text trait.
class Label : public View {
 public:
  static rt::Class* staticClass();

  Label();
  explicit Label(const foundation::Rect& frame);

  const std::optional<std::string>& text() const { return text_; }
  void setText(std::optional<std::string> text) { text_ = std::move(text); }
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& color) { textColor_ = color; }
  const Font& font() const { return font_; }
  void setFont(const Font& font) { font_ = font; }
  int textAlignment() const { return alignment_; }
  void setTextAlignment(int alignment) { alignment_ = alignment; }

 protected:
  bool defaultIsAccessibilityElement() const override { return text_ && !text_->empty(); }
  std::optional<std::string> defaultAccessibilityLabel() const override { return text_; }
  AccessibilityTraits defaultAccessibilityTraits() const override { return kAccessibilityTraitStaticText; }

 private:
  std::optional<std::string> text_;
  Color textColor_ = Color::blackColor();
  Font font_ = Font::systemFontOfSize(17);
  int alignment_ = kTextAlignmentLeft;
};

}  // namespace ui
