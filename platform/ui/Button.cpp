#include "ui/Button.h"

#include <algorithm>

#include "ui/Image.h"

namespace ui {

rt::Class* Button::staticClass() {
  // The static registers the class once, on first use; its argument makes sure Control's class
  // exists before it.
  static rt::Class* cls = rt::registerClass("UIButton", Control::staticClass());
  return cls;
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
  if (state == kControlStateNormal) title_ = std::move(title);
}

const std::optional<std::string>& Button::titleForState(unsigned) const { return title_; }

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
  if (state == kControlStateNormal) titleColor_ = color;
}

const std::optional<Color>& Button::titleColorForState(unsigned) const { return titleColor_; }

void Button::setImage(ImagePtr image, unsigned state) {
  if (state == kControlStateNormal) image_ = std::move(image);
}

const ImagePtr& Button::imageForState(unsigned) const { return image_; }

foundation::Rect Button::imageRectIn(const foundation::Size& size, const Image& image) {
  const double width = std::min(image.width() / image.scale(), size.width);
  const double height = std::min(image.height() / image.scale(), size.height);
  return {(size.width - width) / 2, (size.height - height) / 2, width, height};
}

}  // namespace ui
