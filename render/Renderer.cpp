#include "render/Renderer.h"

#include <pango/pangocairo.h>

#include <algorithm>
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

bool isDrawable(double value) { return std::isfinite(value) && std::fabs(value) < Renderer::kFarthest; }

double unitValue(double value) { return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0); }

void setSource(cairo_t* cr, const ui::Color& color, double alpha) {
  cairo_set_source_rgba(cr, unitValue(color.red), unitValue(color.green), unitValue(color.blue),
                        unitValue(color.alpha) * alpha);
}

// A pattern that stretches an image over a rectangle of user space, `scale` pixels per point. Cairo's
// smoothing filter is costly; it is only needed where an image shrinks to less than half its size.
cairo_pattern_t* stretchedPattern(cairo_surface_t* surface, const Rect& rect, double scale) {
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, cairo_image_surface_get_width(surface) / rect.width(),
                          cairo_image_surface_get_height(surface) / rect.height());
  cairo_matrix_translate(&matrix, -rect.x(), -rect.y());
  cairo_pattern_set_matrix(pattern, &matrix);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  double shrinking = std::max(matrix.xx, matrix.yy) / scale;
  cairo_pattern_set_filter(pattern, shrinking > 2 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
  return pattern;
}

bool isStretchable(const Rect& rect) {
  return rect.width() > 0 && rect.height() > 0 && isDrawable(rect.x()) && isDrawable(rect.y()) &&
         isDrawable(rect.width()) && isDrawable(rect.height());
}

}  // namespace

// A bounding box in device pixels.
struct Renderer::Extents {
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

Renderer::Renderer(double scale)
    : scale_(std::isfinite(scale) && scale > 0 ? std::min(scale, 16.0) : 1),
      images_(std::make_unique<ImageSurfaceCache>()),
      texts_(std::make_unique<TextLayoutCache>()) {}

Renderer::Renderer() : Renderer(ui::Screen::main().scale()) {}

Renderer::~Renderer() {
  if (surface_) cairo_surface_destroy(surface_);
}

int Renderer::pixelWidth() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }

int Renderer::pixelHeight() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

std::uint32_t Renderer::pixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return 0;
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
  double width = std::ceil(size.width * scale_ - 1e-6);
  double height = std::ceil(size.height * scale_ - 1e-6);
  if (!(width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide)) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    return false;
  }
  if (surface_ && pixelWidth() == static_cast<int>(width) && pixelHeight() == static_cast<int>(height)) return true;
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
  if (cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS) return true;
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  return false;
}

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
    if (alpha > 0) drawView(root, {0, 0}, size, std::min(alpha, 1.0), nullptr);
  }
  bool drawn = cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_flush(surface_);
  images_->prune();
  return drawn;
}

void Renderer::drawSubview(const ui::View& view, Extents* measure) {
  if (view.isHidden()) return;
  double alpha = view.shownAlpha(now_);
  if (!(alpha > 0)) return;
  Point center = view.shownCenter(now_);
  Size size = view.shownSize(now_);
  if (!isDrawable(center.x) || !isDrawable(center.y) || !isDrawable(size.width) || !isDrawable(size.height)) return;
  drawView(view, {center.x - size.width * 0.5, center.y - size.height * 0.5}, size, std::min(alpha, 1.0), measure);
}

void Renderer::drawView(const ui::View& view, const Point& topLeft, const Size& size, double alpha,
                        Extents* measure) {
  Point offset = view.bounds().origin;
  if (!isDrawable(offset.x) || !isDrawable(offset.y)) return;
  const std::shared_ptr<ui::Layer>& layer = view.layerIfAny();
  std::shared_ptr<ui::Layer> mask = layer ? layer->mask() : nullptr;
  if (mask && !mask->contents()) return;

  cairo_save(cr_);
  cairo_translate(cr_, topLeft.x, topLeft.y);
  bool visible = !view.clipsToBounds() || clipTo({{0, 0}, size});
  // The mask lies in the coordinate space of the view's subviews.
  Rect maskRect;
  if (visible && mask) {
    maskRect = Rect(mask->frame().x() - offset.x, mask->frame().y() - offset.y, mask->frame().width(),
                    mask->frame().height());
    visible = isStretchable(maskRect) && clipTo(maskRect);
  }
  if (!visible) {
    cairo_restore(cr_);
    return;
  }

  // Drawing the view's own contents at its opacity gives what a group would when they are one paint.
  bool hasBackground = view.backgroundColor().has_value();
  bool hasImage = layer && layer->contents();
  auto* button = dynamic_cast<const ui::Button*>(&view);
  auto* label = dynamic_cast<const ui::Label*>(&view);
  int paints = (hasBackground ? 1 : 0) + (hasImage ? 1 : 0);
  if (button) paints += (button->imageForState(0) ? 1 : 0) + (button->titleForState(0) ? 1 : 0);
  if (label && label->text()) ++paints;
  bool asGroup = alpha < 1 && (paints > 1 || !view.subviewList().empty());
  double contentAlpha = asGroup ? 1 : alpha;

  if (measure) {
    drawContents(view, size, contentAlpha, measure);
    drawSubviews(view, offset, measure);
    cairo_restore(cr_);
    return;
  }
  if (asGroup && !mask) {
    // The group is only as large as what the view and its subviews draw.
    Extents drawn;
    drawContents(view, size, 1, &drawn);
    drawSubviews(view, offset, &drawn);
    if (drawn.empty()) {
      cairo_restore(cr_);
      return;
    }
    clipToDevice(drawn);
  }
  if (asGroup || mask) cairo_push_group(cr_);
  drawContents(view, size, contentAlpha, nullptr);
  drawSubviews(view, offset, nullptr);
  if (mask) {
    cairo_pattern_t* content = cairo_pop_group(cr_);
    if (asGroup) cairo_push_group(cr_);
    cairo_set_source(cr_, content);
    maskWith(mask->contents(), maskRect);
    cairo_pattern_destroy(content);
  }
  if (asGroup) {
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, alpha);
  }
  cairo_restore(cr_);
}

void Renderer::drawContents(const ui::View& view, const Size& size, double alpha, Extents* measure) {
  Rect box({0, 0}, size);
  if (const auto& background = view.backgroundColor()) fillRect(box, *background, alpha, measure);
  if (const auto& layer = view.layerIfAny(); layer && layer->contents()) paintImage(box, layer->contents(), alpha, measure);
  if (auto* button = dynamic_cast<const ui::Button*>(&view)) {
    if (const ui::ImagePtr& image = button->imageForState(0)) paintImage(box, image, alpha, measure);
    if (const auto& title = button->titleForState(0)) {
      drawText(*title, ui::Button::defaultTitleFont().pointSize, box, ui::kTextAlignmentCenter,
               button->titleColorForState(0).value_or(ui::Color::whiteColor()), alpha, measure);
    }
    return;
  }
  if (auto* label = dynamic_cast<const ui::Label*>(&view); label && label->text()) {
    drawText(*label->text(), label->font().pointSize, box, label->textAlignment(), label->textColor(), alpha, measure);
  }
}

void Renderer::drawSubviews(const ui::View& view, const Point& offset, Extents* measure) {
  if (view.subviewList().empty()) return;
  cairo_save(cr_);
  cairo_translate(cr_, -offset.x, -offset.y);
  for (const ui::ViewPtr& subview : view.subviewList()) {
    if (subview) drawSubview(*subview, measure);
  }
  cairo_restore(cr_);
}

void Renderer::fillRect(const Rect& rect, const ui::Color& color, double alpha, Extents* measure) {
  std::optional<Rect> visible = visiblePart(rect);
  if (!visible) return;
  if (measure) {
    record(*visible, *measure);
    return;
  }
  setSource(cr_, color, alpha);
  cairo_rectangle(cr_, visible->x(), visible->y(), visible->width(), visible->height());
  cairo_fill(cr_);
}

void Renderer::paintImage(const Rect& rect, const ui::ImagePtr& image, double alpha, Extents* measure) {
  if (!isStretchable(rect)) return;
  std::optional<Rect> visible = visiblePart(rect);
  if (!visible) return;
  cairo_surface_t* surface = images_->surfaceFor(image);
  if (!surface) return;
  if (measure) {
    record(*visible, *measure);
    return;
  }
  cairo_pattern_t* pattern = stretchedPattern(surface, rect, scale_);
  cairo_set_source(cr_, pattern);
  cairo_pattern_destroy(pattern);
  cairo_rectangle(cr_, visible->x(), visible->y(), visible->width(), visible->height());
  if (alpha >= 1) {
    cairo_fill(cr_);
    return;
  }
  cairo_save(cr_);
  cairo_clip(cr_);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
}

void Renderer::drawText(const std::string& text, double pointSize, const Rect& rect, int alignment,
                        const ui::Color& color, double alpha, Extents* measure) {
  PangoLayout* layout = texts_->layoutFor(text, pointSize, rect.width());
  if (!layout) return;
  PangoRectangle ink;
  PangoRectangle logical;
  pango_layout_get_extents(layout, &ink, &logical);
  double textWidth = static_cast<double>(logical.width) / PANGO_SCALE;
  double textHeight = static_cast<double>(logical.height) / PANGO_SCALE;
  double x = 0;
  if (alignment == ui::kTextAlignmentCenter) x = (rect.width() - textWidth) * 0.5;
  if (alignment == ui::kTextAlignmentRight) x = rect.width() - textWidth;
  x += rect.x() - static_cast<double>(logical.x) / PANGO_SCALE;
  double y = rect.y() + (rect.height() - textHeight) * 0.5;
  Rect inked(x + static_cast<double>(ink.x) / PANGO_SCALE, y + static_cast<double>(ink.y) / PANGO_SCALE,
             static_cast<double>(ink.width) / PANGO_SCALE, static_cast<double>(ink.height) / PANGO_SCALE);
  std::optional<Rect> visible = visiblePart(inked);
  if (!visible) return;
  if (measure) {
    record(*visible, *measure);
    return;
  }
  setSource(cr_, color, alpha);
  cairo_move_to(cr_, x, y);
  pango_cairo_show_layout(cr_, layout);
}

bool Renderer::maskWith(const ui::ImagePtr& image, const Rect& rect) {
  cairo_surface_t* surface = images_->surfaceFor(image);
  if (!surface) return false;
  cairo_pattern_t* pattern = stretchedPattern(surface, rect, scale_);
  cairo_mask(cr_, pattern);
  cairo_pattern_destroy(pattern);
  return true;
}

std::optional<Rect> Renderer::visiblePart(const Rect& rect) const {
  if (!(rect.width() > 0 && rect.height() > 0)) return std::nullopt;
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  cairo_clip_extents(cr_, &left, &top, &right, &bottom);
  left = std::max(left, rect.x());
  top = std::max(top, rect.y());
  right = std::min(right, rect.maxX());
  bottom = std::min(bottom, rect.maxY());
  if (!(left < right && top < bottom)) return std::nullopt;
  return Rect(left, top, right - left, bottom - top);
}

bool Renderer::clipTo(const Rect& rect) {
  std::optional<Rect> visible = visiblePart(rect);
  if (!visible) return false;
  cairo_rectangle(cr_, visible->x(), visible->y(), visible->width(), visible->height());
  cairo_clip(cr_);
  return true;
}

void Renderer::record(const Rect& rect, Extents& measure) const {
  double x0 = rect.x();
  double y0 = rect.y();
  double x1 = rect.maxX();
  double y1 = rect.maxY();
  cairo_user_to_device(cr_, &x0, &y0);
  cairo_user_to_device(cr_, &x1, &y1);
  measure.add(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
}

void Renderer::clipToDevice(const Extents& extents) {
  cairo_matrix_t matrix;
  cairo_get_matrix(cr_, &matrix);
  cairo_identity_matrix(cr_);
  double left = std::floor(extents.x0);
  double top = std::floor(extents.y0);
  cairo_rectangle(cr_, left, top, std::ceil(extents.x1) - left, std::ceil(extents.y1) - top);
  cairo_clip(cr_);
  cairo_set_matrix(cr_, &matrix);
}

}  // namespace render
