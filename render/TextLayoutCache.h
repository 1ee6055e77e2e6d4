#pragma once

#include <cairo.h>

#include <optional>
#include <string>
#include <unordered_map>

using PangoContext = struct _PangoContext;
using PangoLayout = struct _PangoLayout;

namespace render {

// One-line text layouts in the system font, made once per text, size and width and reused from frame
// to frame. Layout units are points.
class TextLayoutCache {
 public:
  // Font sizes are drawn within these bounds; a size of zero or less, or not a number, draws nothing.
  static constexpr double kLargestFontSize = 512;
  static constexpr const char* kFontFamily = "DejaVu Sans";

  TextLayoutCache();
  TextLayoutCache(const TextLayoutCache&) = delete;
  TextLayoutCache& operator=(const TextLayoutCache&) = delete;
  ~TextLayoutCache();

  // Fits the layouts to the drawing's transform; call before the layouts of a frame are used.
  void updateContext(cairo_t* cr);

  // The size a point size is drawn at, or nothing when it draws no text.
  static std::optional<double> drawableFontSize(double pointSize);

  // A layout of the text, ellipsized at its end when it is wider than maxWidth (no limit when maxWidth
  // is not above 0). Null for empty text or a size that draws nothing. Owned by the cache.
  PangoLayout* layoutFor(const std::string& text, double pointSize, double maxWidth);

 private:
  struct Key {
    std::string text;
    long size;   // 1/64 points
    long width;  // 1/4 points, -1 for no limit
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };

  static constexpr std::size_t kMostLayouts = 1024;

  PangoContext* context_ = nullptr;
  std::unordered_map<Key, PangoLayout*, KeyHash> layouts_;
};

}  // namespace render
