#pragma once

#include <memory>

#include "foundation/Geometry.h"

namespace ui {

class Image;
using ImagePtr = std::shared_ptr<const Image>;

// A view's layer as far as drawing needs it: a frame, contents stretched over it, and a mask layer
// whose contents' alpha decides where the layer shows.
class Layer {
 public:
  const foundation::Rect& frame() const { return frame_; }
  void setFrame(const foundation::Rect& frame) { frame_ = frame; }

  const ImagePtr& contents() const { return contents_; }
  void setContents(ImagePtr contents) { contents_ = std::move(contents); }

  const std::shared_ptr<Layer>& mask() const { return mask_; }
  void setMask(std::shared_ptr<Layer> mask) { mask_ = std::move(mask); }

 private:
  foundation::Rect frame_;
  ImagePtr contents_;
  std::shared_ptr<Layer> mask_;
};

}  // namespace ui
