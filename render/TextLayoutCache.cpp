/*
 * Builds Pango layouts on one shared context and keeps them by text, rounded size and rounded
 * width, so that a repeated request returns the layout made before. The cache holds one reference
 * to the context and one to each stored layout, and gives them up when it empties itself or is
 * destroyed. The transform reaches the layouts through the context, which is why updateContext
 * comes before a frame's lookups.
 */
#include "render/TextLayoutCache.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace render {

std::size_t TextLayoutCache::KeyHash::operator()(const Key& key) const {
  std::size_t hash = std::hash<std::string>()(key.text);
  hash ^= std::hash<long>()(key.size) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  hash ^= std::hash<long>()(key.width) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  return hash;
}

TextLayoutCache::TextLayoutCache() {
  context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
}

TextLayoutCache::~TextLayoutCache() {
  for (auto& [key, layout] : layouts_) g_object_unref(layout);
  g_object_unref(context_);
}

void TextLayoutCache::updateContext(cairo_t* cr) { pango_cairo_update_context(cr, context_); }

std::optional<double> TextLayoutCache::drawableFontSize(double pointSize) {
  // NaN needs its own test because NaN <= 0 is false. Infinity passes and is drawn at 512.
  if (std::isnan(pointSize) || pointSize <= 0) return std::nullopt;
  return std::min(pointSize, kLargestFontSize);
}

PangoLayout* TextLayoutCache::layoutFor(const std::string& text, double pointSize, double maxWidth) {
  std::optional<double> size = drawableFontSize(pointSize);
  if (text.empty() || !size) return nullptr;
  // The upper bound keeps the width in Pango units within an int: 1e6 * 1024 is about 1.02e9,
  // below 2.15e9.
  bool limited = std::isfinite(maxWidth) && maxWidth > 0 && maxWidth < 1e6;
  // Rounding lets nearly equal requests share a layout: widths 100.2 and 100.3 both give 401. The
  // layout keeps the exact size and width of the request that made it.
  Key key{text, std::lround(*size * 64), limited ? std::lround(maxWidth * 4) : -1};
  if (auto found = layouts_.find(key); found != layouts_.end()) return found->second;

  // A full cache is emptied whole, so a pointer returned earlier may end here unless its holder
  // took its own reference.
  if (layouts_.size() >= kMostLayouts) {
    for (auto& [oldKey, layout] : layouts_) g_object_unref(layout);
    layouts_.clear();
  }
  PangoLayout* layout = pango_layout_new(context_);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, kFontFamily);
  pango_font_description_set_absolute_size(font, *size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  if (limited) {
    pango_layout_set_width(layout, static_cast<int>(maxWidth * PANGO_SCALE));
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  }
  // Pango needs valid UTF-8. The cut at 1 MiB counts bytes and can split a character, so the
  // repair runs on the piece after the cut.
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(std::min<std::size_t>(text.size(), 1 << 20)));
  pango_layout_set_text(layout, valid, -1);
  g_free(valid);
  layouts_.emplace(std::move(key), layout);
  return layout;
}

}  // namespace render
