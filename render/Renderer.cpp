/*
 * Paints a tree of views into an image surface as it looks at one moment of the clock. Each view
 * is entered (moved to its place, clipped, its mask found), then its own paints are drawn, then
 * its subviews the same way inside that space. Translucent and masked views pass through cairo
 * groups; a measuring pass that shares the entering and placing steps with drawing finds how large
 * an unmasked group must be. The context exists only while render runs, so the drawing steps must
 * be reached through it.
 */
#include "render/Renderer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>

#include "render/ImageSurfaceCache.h"
#include "render/TextLayoutCache.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Screen.h"

namespace render {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

// NaN, infinities and magnitudes from kFarthest up all fail. Cairo stops drawing for good once a
// context is in error, so bad geometry has to be left out before it reaches the matrix.
bool isDrawable(double value) { return std::isfinite(value) && std::fabs(value) < Renderer::kFarthest; }

// std::clamp would hand a NaN back unchanged, so it is turned into 0 first.
double unitValue(double value) { return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0); }

// The view's opacity multiplies the colour's own: a colour alpha of 0.5 at opacity 0.5 paints at
// 0.25.
void setSource(cairo_t* cr, const ui::Color& color, double alpha) {
  cairo_set_source_rgba(cr, unitValue(color.red), unitValue(color.green), unitValue(color.blue),
                        unitValue(color.alpha) * alpha);
}

// A pattern that stretches an image over a rectangle of user space, `scale` pixels per point. Cairo's
// smoothing filter is costly; it is only needed where an image shrinks to less than half its size.
cairo_pattern_t* stretchedPattern(cairo_surface_t* surface, const Rect& rect, double scale) {
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_matrix_t matrix;
  // A pattern's matrix maps user space to image pixels, hence image size over rectangle size: 200
  // pixels over 100 points give 2. The rectangle's sides must not be zero. The translation added
  // next applies before this scale, so the rectangle's corner lands on pixel 0.
  cairo_matrix_init_scale(&matrix, cairo_image_surface_get_width(surface) / rect.width(),
                          cairo_image_surface_get_height(surface) / rect.height());
  cairo_matrix_translate(&matrix, -rect.x(), -rect.y());
  cairo_pattern_set_matrix(pattern, &matrix);
  // Filtering at the border reads beyond the image. Repeating the edge pixels there keeps the
  // edges from fading into transparency.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  // Image pixels per device pixel. A 200-pixel image over 40 points at scale 2 gives 5 / 2 = 2.5
  // and takes the costly filter; over 50 points it gives exactly 2 and does not.
  double shrinking = std::max(matrix.xx, matrix.yy) / scale;
  cairo_pattern_set_filter(pattern, shrinking > 2 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
  return pattern;
}

// The surface stretched to `width` by `height` pixels, as stretchedPattern draws it at one pixel a point.
cairo_surface_t* shrunkSurface(cairo_surface_t* surface, int width, int height) {
  // Keeping the format means that the copy of an opaque RGB24 surface is opaque as well.
  cairo_surface_t* shrunk = cairo_image_surface_create(cairo_image_surface_get_format(surface), width, height);
  cairo_t* cr = cairo_create(shrunk);
  cairo_pattern_t* pattern = stretchedPattern(surface, Rect(0, 0, width, height), 1);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source(cr, pattern);
  cairo_paint(cr);
  cairo_pattern_destroy(pattern);
  // The status has to be read before the context is destroyed.
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  if (drawn && cairo_surface_status(shrunk) == CAIRO_STATUS_SUCCESS) return shrunk;
  cairo_surface_destroy(shrunk);
  return nullptr;
}

bool isStretchable(const Rect& rect) {
  return rect.width() > 0 && rect.height() > 0 && isDrawable(rect.x()) && isDrawable(rect.y()) &&
         isDrawable(rect.width()) && isDrawable(rect.height());
}

// Saves the context's state (matrix, clip, source) and restores it at the end of the scope.
class SavedState {
 public:
  explicit SavedState(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
  // A copy would restore a second time for a single save.
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;
  ~SavedState() { cairo_restore(cr_); }

 private:
  cairo_t* cr_;
};

}  // namespace

// A bounding box in device pixels.
struct Renderer::Extents {
  // The box starts inside out, so it counts as empty until something is added, and the first add
  // replaces all four edges.
  double x0 = std::numeric_limits<double>::infinity();
  double y0 = std::numeric_limits<double>::infinity();
  double x1 = -std::numeric_limits<double>::infinity();
  double y1 = -std::numeric_limits<double>::infinity();

  bool empty() const { return !(x0 < x1 && y0 < y1); }
  void add(double left, double top, double right, double bottom) {
    x0 = std::min(x0, left);
    y0 = std::min(y0, top);
    x1 = std::max(x1, right);
    y1 = std::max(y1, bottom);
  }
};

// Where a view shows, in its parent's subview space: its top left, its size and its opacity (at most 1).
struct Renderer::Placement {
  Point topLeft;
  Size size;
  double alpha = 1;
};

// A view entered for measuring or drawing: the context is at its top left and clipped to what of it
// can show.
struct Renderer::ViewSpace {
  // The shown size, which differs from the model bounds while an animation resizes the view.
  Size size;
  // The bounds origin, where the subviews' space starts (a scroll view's content offset).
  Point offset;
  // The mask layer (null for none) and its frame in the subviews' space.
  const ui::Layer* mask = nullptr;
  Rect maskRect;
};

// One thing a view paints of its own, in its own coordinates.
struct Renderer::Paint {
  enum class Kind { kFill, kImage, kText };
  Kind kind = Kind::kFill;
  Rect rect;
  ui::Color color;                      // a fill's or a text's
  const ui::ImagePtr* image = nullptr;  // an image's
  const std::string* text = nullptr;    // a text's, at pointSize with alignment
  double pointSize = 0;
  int alignment = 0;

  static Paint fill(const Rect& rect, const ui::Color& color) {
    return {Kind::kFill, rect, color, nullptr, nullptr, 0, 0};
  }
  // Keeps the address of the caller's pointer, so the image pointer must outlive the paint; words
  // does the same with its text.
  static Paint picture(const Rect& rect, const ui::ImagePtr& image) {
    return {Kind::kImage, rect, {}, &image, nullptr, 0, 0};
  }
  static Paint words(const Rect& rect, const std::string& text, double pointSize, int alignment,
                     const ui::Color& color) {
    return {Kind::kText, rect, color, nullptr, &text, pointSize, alignment};
  }
};

// The part of a paint that shows under the current clip, with what drawing it needs.
struct Renderer::PlacedPaint {
  Rect visible;
  // Owned by the image cache, so whoever draws it must not destroy it.
  cairo_surface_t* surface;  // an image's
  PangoLayout* layout;       // a text's, drawn from textOrigin
  Point textOrigin;
};

// A view's own paints, bottom first: its background, its layer's contents, then a button's image and
// title or a label's text.
class Renderer::Paints {
 public:
  // A button can reach the limit with a background, layer contents, an image and a title. Another
  // paint of that kind needs a larger array, since the assert is gone when NDEBUG is defined.
  void add(const Paint& paint) {
    assert(count_ < items_.size() && "a view paints at most four things of its own");
    items_[count_++] = paint;
  }
  std::size_t size() const { return count_; }
  const Paint* begin() const { return items_.data(); }
  const Paint* end() const { return items_.data() + count_; }

 private:
  std::array<Paint, 4> items_;
  std::size_t count_ = 0;
};

// A scale that is NaN, infinite, zero or negative becomes 1, and one above 16 becomes 16, so later
// divisions by scale_ have a positive finite divisor.
Renderer::Renderer(double scale, Shrinking shrinking)
    : scale_(std::isfinite(scale) && scale > 0 ? std::min(scale, 16.0) : 1),
      shrinking_(shrinking),
      images_(std::make_unique<ImageSurfaceCache>()),
      texts_(std::make_unique<TextLayoutCache>()) {}

Renderer::Renderer() : Renderer(ui::Screen::main().scale()) {}

Renderer::~Renderer() {
  if (surface_) cairo_surface_destroy(surface_);
}

int Renderer::pixelWidth() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }

int Renderer::pixelHeight() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

// The value is premultiplied ARGB: opaque red reads 0xFFFF0000. A point outside the picture, or no
// picture at all, reads 0, the same as a fully transparent pixel.
std::uint32_t Renderer::pixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return 0;
  // Cairo may hold back drawing until a flush, which must come before the pixels are read
  // directly.
  cairo_surface_flush(surface_);
  const unsigned char* row =
      cairo_image_surface_get_data(surface_) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

bool Renderer::writePng(const std::filesystem::path& path) const {
  if (!surface_) return false;
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool Renderer::renderToPng(const ui::View& window, double now, const std::filesystem::path& path) {
  Renderer renderer;
  return renderer.render(window, now) && renderer.writePng(path);
}

bool Renderer::preparePicture(const Size& size) {
  // Sizes round up so that a partly covered last pixel is kept: 100.5 gives 101. The small
  // subtraction absorbs rounding noise, so 640.0000001 gives 640 and not 641.
  double width = std::ceil(size.width * scale_ - 1e-6);
  double height = std::ceil(size.height * scale_ - 1e-6);
  // Written as a negation so that a NaN size is refused too. The old picture is dropped, so that
  // pixelAt and writePng do not answer with an earlier rendering.
  if (!(width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide)) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    return false;
  }
  // A picture of the same size is reused with its old pixels; render clears them.
  if (surface_ && pixelWidth() == static_cast<int>(width) && pixelHeight() == static_cast<int>(height)) return true;
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
  if (cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS) return true;
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  return false;
}

// The root is drawn at the picture's top left with its model size, wherever its centre is; its
// opacity is the shown one. A hidden or fully transparent root still succeeds and leaves a clear
// picture.
bool Renderer::render(const ui::View& root, double now) {
  Size size = root.bounds().size;
  if (!preparePicture(size)) return false;
  now_ = now;
  cr_ = cairo_create(surface_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  cairo_scale(cr_, scale_, scale_);
  texts_->updateContext(cr_);
  if (!root.isHidden()) {
    double alpha = root.shownAlpha(now);
    if (alpha > 0) drawView(root, Placement{{0, 0}, size, std::min(alpha, 1.0)});
  }
  // A cairo context keeps its first error, so this one check covers all the drawing above.
  bool drawn = cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_flush(surface_);
  images_->prune();
  return drawn;
}

std::optional<Renderer::Placement> Renderer::placementOf(const ui::View& view) const {
  if (view.isHidden()) return std::nullopt;
  double alpha = view.shownAlpha(now_);
  // Also true for a NaN opacity.
  if (!(alpha > 0)) return std::nullopt;
  Point center = view.shownCenter(now_);
  Size size = view.shownSize(now_);
  if (!isDrawable(center.x) || !isDrawable(center.y) || !isDrawable(size.width) || !isDrawable(size.height)) {
    return std::nullopt;
  }
  // A centre of (50, 40) and a size of 20 by 10 give a top left of (40, 35). A size of zero is let
  // through, because subviews can lie outside a view that does not clip. Opacity above 1, which a
  // view may hold, counts as 1.
  return Placement{{center.x - size.width * 0.5, center.y - size.height * 0.5}, size, std::min(alpha, 1.0)};
}

// Visits subviews bottom first, so that later ones paint over earlier ones. The visitor must leave
// the context as it found it, since all subviews share this one translation; measureView and
// drawView do so with their own SavedState.
template <class Visit>
void Renderer::forEachShownSubview(const ui::View& view, const Point& offset, Visit visit) {
  if (view.subviewList().empty()) return;
  SavedState saved(cr_);
  // With a content offset of (0, 100), a subview at y 120 shows at y 20.
  cairo_translate(cr_, -offset.x, -offset.y);
  for (const ui::ViewPtr& subview : view.subviewList()) {
    if (!subview) continue;
    if (std::optional<Placement> at = placementOf(*subview)) visit(*subview, *at);
  }
}

// Moves and clips the context without saving it, and may have done part of that when it answers
// nothing, so the caller must hold a SavedState around the call. No result means that neither the
// view nor its subviews can show.
std::optional<Renderer::ViewSpace> Renderer::enterView(const ui::View& view, const Placement& at) {
  ViewSpace space;
  space.size = at.size;
  space.offset = view.bounds().origin;
  if (!isDrawable(space.offset.x) || !isDrawable(space.offset.y)) return std::nullopt;
  if (const std::shared_ptr<ui::Layer>& layer = view.layerIfAny()) space.mask = layer->mask().get();
  // A mask without contents has no alpha to show the view through, so the whole view is left out.
  if (space.mask && !space.mask->contents()) return std::nullopt;

  cairo_translate(cr_, at.topLeft.x, at.topLeft.y);
  if (view.clipsToBounds() && !clipTo({{0, 0}, at.size})) return std::nullopt;
  if (space.mask) {
    // The mask lies in the coordinate space of the view's subviews.
    space.maskRect = space.mask->frame().translated(-space.offset.x, -space.offset.y);
    // The mask's pattern repeats its edge pixels outwards, so without this clip an opaque edge
    // would let the view show beyond the mask's frame.
    if (!isStretchable(space.maskRect) || !clipTo(space.maskRect)) return std::nullopt;
  }
  return space;
}

// Follows the same steps as drawView, so the extents cover what drawing will touch. A change to
// how views are entered or placed must keep the two alike, or groups would cut off part of the
// picture.
void Renderer::measureView(const ui::View& view, const Placement& at, Extents& extents) {
  SavedState saved(cr_);
  std::optional<ViewSpace> space = enterView(view, at);
  if (space) measureInside(view, *space, extents);
}

void Renderer::measureInside(const ui::View& view, const ViewSpace& space, Extents& extents) {
  for (const Paint& paint : ownPaints(view, space.size)) {
    if (std::optional<PlacedPaint> placed = place(paint)) record(placed->visible, extents);
  }
  forEachShownSubview(view, space.offset,
                      [&](const ui::View& subview, const Placement& at) { measureView(subview, at, extents); });
}

void Renderer::drawView(const ui::View& view, const Placement& at) {
  SavedState saved(cr_);
  std::optional<ViewSpace> space = enterView(view, at);
  if (space) drawWithOpacity(view, *space, at.alpha);
}

// A view below full opacity that paints more than one thing (its own paints and its subviews'
// together) is drawn as one group, then painted at its opacity, so that its parts do not show through
// each other. Drawing a single paint at the view's opacity gives the same picture without a group.
void Renderer::drawWithOpacity(const ui::View& view, const ViewSpace& space, double alpha) {
  // For a black title on a white background at 0.5 over an empty picture, painting each in turn
  // leaves the title's pixels grey at alpha 0.75; as a group they are black at alpha 0.5. Hidden
  // subviews count here too, which costs a group but does not change the picture.
  bool asGroup = alpha < 1 && (ownPaints(view, space.size).size() > 1 || !view.subviewList().empty());
  if (!asGroup) {
    drawMasked(view, space, alpha);
    return;
  }
  // A masked view needs no measuring: enterView has already clipped it to the mask's rectangle.
  if (!space.mask) {
    // The group is only as large as what the view and its subviews draw.
    Extents drawn;
    measureInside(view, space, drawn);
    if (drawn.empty()) return;
    // Cairo sizes a group by the current clip, so this must come before the push. The clip lasts
    // until drawView restores the context.
    clipToDevice(drawn);
  }
  cairo_push_group(cr_);
  // Drawn at full opacity because the group's paint applies alpha; passing it here as well would
  // turn 0.5 into 0.25.
  drawMasked(view, space, 1);
  cairo_pop_group_to_source(cr_);
  cairo_paint_with_alpha(cr_, alpha);
}

// A masked view is drawn into a group, which is then painted through the mask's alpha.
void Renderer::drawMasked(const ui::View& view, const ViewSpace& space, double alpha) {
  if (!space.mask) {
    drawInside(view, space, alpha);
    return;
  }
  cairo_push_group(cr_);
  drawInside(view, space, alpha);
  cairo_pattern_t* content = cairo_pop_group(cr_);
  // cairo_mask paints the current source, so the content must be set before maskWith. If the mask
  // image has no surface, nothing is painted and the view does not show.
  cairo_set_source(cr_, content);
  maskWith(space.mask->contents(), space.maskRect);
  cairo_pattern_destroy(content);
}

// The opacity reaches the view's own paints but not its subviews. That holds because
// drawWithOpacity passes less than 1 only for a view without subviews; others arrive here at 1,
// inside a group.
void Renderer::drawInside(const ui::View& view, const ViewSpace& space, double alpha) {
  for (const Paint& paint : ownPaints(view, space.size)) {
    if (std::optional<PlacedPaint> placed = place(paint)) draw(paint, *placed, alpha);
  }
  forEachShownSubview(view, space.offset, [&](const ui::View& subview, const Placement& at) { drawView(subview, at); });
}

// The order of the adds is the order of painting. The paints point into the view's own properties,
// so the view must not change while they are in use.
Renderer::Paints Renderer::ownPaints(const ui::View& view, const Size& size) {
  Paints paints;
  Rect box({0, 0}, size);
  if (const auto& background = view.backgroundColor()) paints.add(Paint::fill(box, *background));
  if (const auto& layer = view.layerIfAny(); layer && layer->contents()) {
    paints.add(Paint::picture(box, layer->contents()));
  }
  if (auto* button = dynamic_cast<const ui::Button*>(&view)) {
    if (const ui::ImagePtr& image = button->imageForState(0)) paints.add(Paint::picture(box, image));
    if (const auto& title = button->titleForState(0)) {
      paints.add(Paint::words(box, *title, ui::Button::defaultTitleFont().pointSize, ui::kTextAlignmentCenter,
                              button->titleColorForState(0).value_or(ui::Color::whiteColor())));
    }
    return paints;
  }
  if (auto* label = dynamic_cast<const ui::Label*>(&view); label && label->text()) {
    paints.add(Paint::words(box, *label->text(), label->font().pointSize, label->textAlignment(), label->textColor()));
  }
  return paints;
}

// Works out what of a paint shows under the current matrix and clip, for measuring and drawing
// alike. No result means there is nothing to paint.
std::optional<Renderer::PlacedPaint> Renderer::place(const Paint& paint) {
  switch (paint.kind) {
    case Paint::Kind::kFill: {
      std::optional<Rect> visible = visiblePart(paint.rect);
      if (!visible) return std::nullopt;
      return PlacedPaint{*visible, nullptr, nullptr, {}};
    }
    case Paint::Kind::kImage: {
      // stretchedPattern divides by the rectangle's sides, so they must be above zero.
      if (!isStretchable(paint.rect)) return std::nullopt;
      std::optional<Rect> visible = visiblePart(paint.rect);
      if (!visible) return std::nullopt;
      cairo_surface_t* surface = images_->surfaceFor(*paint.image);
      if (!surface) return std::nullopt;
      return PlacedPaint{*visible, surface, nullptr, {}};
    }
    case Paint::Kind::kText: {
      const Rect& rect = paint.rect;
      PangoLayout* layout = texts_->layoutFor(*paint.text, paint.pointSize, rect.width());
      if (!layout) return std::nullopt;
      PangoRectangle ink;
      PangoRectangle logical;
      pango_layout_get_extents(layout, &ink, &logical);
      // Pango measures in units of 1/1024: a logical width of 20480 is 20 points. In a box 100
      // wide, centring then gives x = 40 and right alignment gives 80.
      double textWidth = static_cast<double>(logical.width) / PANGO_SCALE;
      double textHeight = static_cast<double>(logical.height) / PANGO_SCALE;
      double x = 0;
      if (paint.alignment == ui::kTextAlignmentCenter) x = (rect.width() - textWidth) * 0.5;
      if (paint.alignment == ui::kTextAlignmentRight) x = rect.width() - textWidth;
      // The layout is drawn from its origin, but its logical box may start to the side of it, so
      // that distance is taken off.
      x += rect.x() - static_cast<double>(logical.x) / PANGO_SCALE;
      // Text is centred vertically. Text 40 high in a box 30 high starts 5 above it and overflows
      // equally at both ends.
      double y = rect.y() + (rect.height() - textHeight) * 0.5;
      // Glyphs can reach outside the logical box, so the ink box decides what shows. Text that is
      // only spaces has no ink and is dropped.
      Rect inked(x + static_cast<double>(ink.x) / PANGO_SCALE, y + static_cast<double>(ink.y) / PANGO_SCALE,
                 static_cast<double>(ink.width) / PANGO_SCALE, static_cast<double>(ink.height) / PANGO_SCALE);
      std::optional<Rect> visible = visiblePart(inked);
      if (!visible) return std::nullopt;
      return PlacedPaint{*visible, nullptr, layout, {x, y}};
    }
  }
  return std::nullopt;
}

void Renderer::draw(const Paint& paint, const PlacedPaint& placed, double alpha) {
  const Rect& visible = placed.visible;
  switch (paint.kind) {
    case Paint::Kind::kFill:
      setSource(cr_, paint.color, alpha);
      cairo_rectangle(cr_, visible.x(), visible.y(), visible.width(), visible.height());
      cairo_fill(cr_);
      return;
    case Paint::Kind::kImage: {
      // The pattern spans the whole rectangle and not just the visible part; otherwise a partly
      // clipped image would be squeezed into what shows.
      cairo_pattern_t* pattern = imagePattern(placed.surface, paint.rect);
      cairo_set_source(cr_, pattern);
      cairo_pattern_destroy(pattern);
      cairo_rectangle(cr_, visible.x(), visible.y(), visible.width(), visible.height());
      if (alpha >= 1) {
        cairo_fill(cr_);
        return;
      }
      // cairo_fill takes no opacity, so the rectangle becomes a clip and the paint carries the
      // alpha. The path is not part of the saved state, so the rectangle added above is still
      // there to clip with. Restoring keeps this clip from cutting the paints that follow.
      SavedState saved(cr_);
      cairo_clip(cr_);
      cairo_paint_with_alpha(cr_, alpha);
      return;
    }
    case Paint::Kind::kText:
      setSource(cr_, paint.color, alpha);
      cairo_move_to(cr_, placed.textOrigin.x, placed.textOrigin.y);
      pango_cairo_show_layout(cr_, placed.layout);
      return;
  }
}

// Paints the context's current source through the image's alpha over the whole clip. The caller
// sets the source first and has clipped to the rectangle.
bool Renderer::maskWith(const ui::ImagePtr& image, const Rect& rect) {
  cairo_surface_t* surface = images_->surfaceFor(image);
  if (!surface) return false;
  cairo_pattern_t* pattern = imagePattern(surface, rect);
  cairo_mask(cr_, pattern);
  cairo_pattern_destroy(pattern);
  return true;
}

cairo_pattern_t* Renderer::imagePattern(cairo_surface_t* surface, const Rect& rect) {
  if (shrinking_ == Shrinking::kOnce) {
    // The size in device pixels, at least 1 so that a very thin image still has a copy: 10.3
    // points at scale 2 are 20.6 pixels, rounded to 21.
    const long width = std::max(1L, std::lround(rect.width() * scale_));
    const long height = std::max(1L, std::lround(rect.height() * scale_));
    const bool shrinks = width < cairo_image_surface_get_width(surface) || height < cairo_image_surface_get_height(surface);
    // The limit is checked before the conversion to int. An image that grows in both directions,
    // or one too large to copy, is stretched directly.
    if (shrinks && width <= kMaxPictureSide && height <= kMaxPictureSide) {
      const int w = static_cast<int>(width);
      const int h = static_cast<int>(height);
      if (cairo_surface_t* shrunk = images_->shrunkFor(surface, w, h, [&] { return shrunkSurface(surface, w, h); })) {
        // The copy is still stretched, because its rounded size may differ slightly from the
        // rectangle: 21 pixels over 20.6.
        return stretchedPattern(shrunk, rect, scale_);
      }
    }
  }
  return stretchedPattern(surface, rect, scale_);
}

// Cairo gives the clip's extents in the current user space, so the rectangle must be in that space
// too. Cutting to them keeps shapes far larger than the picture from being handed to cairo whole.
std::optional<Rect> Renderer::visiblePart(const Rect& rect) const {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  cairo_clip_extents(cr_, &left, &top, &right, &bottom);
  Rect visible = rect.intersected(Rect(left, top, right - left, bottom - top));
  if (visible.isEmpty()) return std::nullopt;
  return visible;
}

// Narrows the clip already in force. On false the context is unchanged, so the caller has to stop
// instead of drawing unclipped.
bool Renderer::clipTo(const Rect& rect) {
  std::optional<Rect> visible = visiblePart(rect);
  if (!visible) return false;
  cairo_rectangle(cr_, visible->x(), visible->y(), visible->width(), visible->height());
  cairo_clip(cr_);
  return true;
}

// Views are measured under different translations, so their boxes can be joined only in device
// space. At scale 2, a span from 10 to 30 in a view moved by 5 becomes 30 to 70.
void Renderer::record(const Rect& rect, Extents& extents) const {
  double x0 = rect.x();
  double y0 = rect.y();
  double x1 = rect.maxX();
  double y1 = rect.maxY();
  cairo_user_to_device(cr_, &x0, &y0);
  cairo_user_to_device(cr_, &x1, &y1);
  extents.add(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
}

// Takes extents that are not empty, since empty ones hold infinities. Edges move outwards to whole
// pixels, 10.2 to 20.7 becoming 10 to 21, so that the clip does not soften partly covered edge
// pixels.
void Renderer::clipToDevice(const Extents& extents) {
  cairo_matrix_t matrix;
  cairo_get_matrix(cr_, &matrix);
  cairo_identity_matrix(cr_);
  double left = std::floor(extents.x0);
  double top = std::floor(extents.y0);
  cairo_rectangle(cr_, left, top, std::ceil(extents.x1) - left, std::ceil(extents.y1) - top);
  cairo_clip(cr_);
  // The view's content is drawn next in its own coordinates, so the matrix goes back; the clip
  // stays where it was set in device space.
  cairo_set_matrix(cr_, &matrix);
}

}  // namespace render
