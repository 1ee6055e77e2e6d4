#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Geometry.h"
#include "ui/Color.h"
#include "ui/View.h"

namespace render {

class ImageSurfaceCache;
class TextLayoutCache;

// Draws a view tree (normally the window) as the screen shows it at a moment of the virtual clock:
// every view at its shown centre, size and opacity, with its background colour, layer contents, button
// image and title, label text, layer mask and clipping; a view's subviews are shifted by its bounds
// origin (a scroll view's content offset). The picture covers the root's bounds at `scale` pixels per
// point and is the only thing allocated in proportion to an area.
//
// Opacity outside 0 to 1 is drawn clamped; views with non-finite geometry are not drawn, nor are views
// farther than kFarthest points from their parent.
class Renderer {
 public:
  static constexpr int kMaxPictureSide = 8192;
  static constexpr double kFarthest = 1e9;

  // How an image drawn smaller than its pixels is filtered. Exactly: each time it is drawn, from its
  // pixels, so that a picture depends only on what the views show. Once: the first time it is drawn at a
  // size, into a copy of that size in whole pixels, which is stretched from then on. That is several
  // times quicker where the same images are drawn small again and again (the app icons of the cards)
  // and differs from the exact picture by a little blur at edges: for pictures a person looks at.
  enum class Shrinking { kExactly, kOnce };

  // Pixels per point; the main screen's scale by default.
  explicit Renderer(double scale, Shrinking shrinking = Shrinking::kExactly);
  Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer();

  // Draws the tree at time `now`, the root at the picture's top left. False when the root has no
  // drawable size (there is then no picture) or drawing failed.
  bool render(const ui::View& root, double now);

  double scale() const { return scale_; }
  // The picture of the last render (null before the first), premultiplied ARGB32.
  cairo_surface_t* surface() const { return surface_; }
  int pixelWidth() const;
  int pixelHeight() const;
  // A pixel of the picture as premultiplied ARGB, 0 outside it.
  std::uint32_t pixelAt(int x, int y) const;

  bool writePng(const std::filesystem::path& path) const;
  // Renders a window at the main screen's scale and writes it as a PNG file.
  static bool renderToPng(const ui::View& window, double now, const std::filesystem::path& path);

 private:
  struct Extents;
  struct Placement;
  struct ViewSpace;
  struct Paint;
  struct PlacedPaint;
  class Paints;

  bool preparePicture(const foundation::Size& size);
  // Where a subview shows at the moment drawn; nothing when it shows nothing.
  std::optional<Placement> placementOf(const ui::View& view) const;
  // Calls visit(subview, placement) for each subview that shows, bottom first, in the subviews' space.
  template <class Visit>
  void forEachShownSubview(const ui::View& view, const foundation::Point& offset, Visit visit);
  // Clipping: translates to the view and clips to what of it can show; nothing when none of it can.
  std::optional<ViewSpace> enterView(const ui::View& view, const Placement& at);

  // Measuring: adds to `extents` the device pixels that drawing would touch.
  void measureView(const ui::View& view, const Placement& at, Extents& extents);
  void measureInside(const ui::View& view, const ViewSpace& space, Extents& extents);

  // Drawing, one step each: clipping (enterView), group opacity, masking, then the view's own paints
  // and its subviews.
  void drawView(const ui::View& view, const Placement& at);
  void drawWithOpacity(const ui::View& view, const ViewSpace& space, double alpha);
  void drawMasked(const ui::View& view, const ViewSpace& space, double alpha);
  void drawInside(const ui::View& view, const ViewSpace& space, double alpha);

  // A view's own paints, and where each falls under the current clip.
  static Paints ownPaints(const ui::View& view, const foundation::Size& size);
  std::optional<PlacedPaint> place(const Paint& paint);
  void draw(const Paint& paint, const PlacedPaint& placed, double alpha);
  bool maskWith(const ui::ImagePtr& image, const foundation::Rect& rect);
  // The pattern that draws an image's surface stretched over a rectangle of user space.
  cairo_pattern_t* imagePattern(cairo_surface_t* surface, const foundation::Rect& rect);

  std::optional<foundation::Rect> visiblePart(const foundation::Rect& rect) const;
  bool clipTo(const foundation::Rect& rect);
  void record(const foundation::Rect& rect, Extents& extents) const;
  void clipToDevice(const Extents& extents);

  double scale_;
  Shrinking shrinking_;
  double now_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::unique_ptr<ImageSurfaceCache> images_;
  std::unique_ptr<TextLayoutCache> texts_;
};

}  // namespace render
