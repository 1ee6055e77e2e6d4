#pragma once

#include <optional>
#include <string>

#include "ui/Control.h"

namespace ui {

class Image;
using ImagePtr = std::shared_ptr<const Image>;

// A button: an image, a title and a title colour for the normal state, drawn over its background (the
// image at its own size, centred: see imageRectIn).
// Only the normal state is kept; the others answer with the normal state's values.
// Accessibility: a button with a title is an element labelled with it; every button has the button trait.
class Button : public Control {
 public:
  static rt::Class* staticClass();

  using Control::Control;

  void setTitle(std::optional<std::string> title, unsigned state);
  const std::optional<std::string>& titleForState(unsigned state) const;
  void setTitleColor(std::optional<Color> color, unsigned state);
  const std::optional<Color>& titleColorForState(unsigned state) const;
  void setImage(ImagePtr image, unsigned state);
  const ImagePtr& imageForState(unsigned state) const;
  bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
  void setAdjustsImageWhenHighlighted(bool adjusts) { adjustsImageWhenHighlighted_ = adjusts; }

  // The font titles are drawn in.
  static constexpr Font defaultTitleFont() { return Font::systemFontOfSize(15); }
  // Where a button of `size` draws `image`, in its own space: at the image's size in points (its
  // pixels over its scale), centred; a side longer than the button's is the button's.
  static foundation::Rect imageRectIn(const foundation::Size& size, const Image& image);

 protected:
  bool defaultIsAccessibilityElement() const override { return title_ && !title_->empty(); }
  std::optional<std::string> defaultAccessibilityLabel() const override { return title_; }
  AccessibilityTraits defaultAccessibilityTraits() const override { return kAccessibilityTraitButton; }

 private:
  std::optional<std::string> title_;
  std::optional<Color> titleColor_;
  ImagePtr image_;
  bool adjustsImageWhenHighlighted_ = true;
};

}  // namespace ui
