/*
 * Turns an RGBA picture into byte indexes and a palette through libimagequant. The library's
 * handles build on one another: settings, then image, then result, and the palette is read out of
 * the result. Each step can stop the work with an error message, while an empty optional means
 * success. A last pass over the pixels puts the fully transparent ones on the transparent entry
 * and moves the others off entries that are not opaque. Nothing is kept between calls.
 */
#include "tools/sim/record/PaletteQuantizer.h"

#include <libimagequant.h>

#include <cassert>
#include <limits>
#include <memory>

namespace sim {

namespace {

// The deleters free the C handles on every early return. quantize declares attr, image and result
// in that order, so they are destroyed in reverse, the settings last.
struct AttrDeleter {
  void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
};
struct ImageDeleter {
  void operator()(liq_image* image) const { liq_image_destroy(image); }
};
struct ResultDeleter {
  void operator()(liq_result* result) const { liq_result_destroy(result); }
};

std::string failure(const char* what, liq_error error) {
  return std::string("libimagequant cannot ") + what + " (error " + std::to_string(static_cast<int>(error)) + ")";
}

// The opaque palette entry nearest to a colour.
int nearestOpaque(const liq_palette& palette, const std::uint8_t* rgba) {
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (unsigned i = 0; i < palette.count; ++i) {
    const liq_color& entry = palette.entries[i];
    if (entry.a != 255) continue;
    int dr = entry.r - rgba[0];
    int dg = entry.g - rgba[1];
    int db = entry.b - rgba[2];
    // At most 3 * 255 * 255 = 195075, which fits an int. For the colour (200, 10, 10), the entry
    // (190, 10, 10) scores 100 and beats (200, 30, 10) at 400; on a tie the lower index stays.
    int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace

std::optional<std::string> PaletteQuantizer::quantize(const RgbaPicture& picture, IndexedPicture& indexed) {
  assert(picture.width > 0 && picture.height > 0 &&
         picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height * 4 &&
         "a picture to quantize has pixels");
  std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
  bool anyTransparent = false;
  // Stops at the first pixel of alpha 0. Alpha 1 to 254 does not count as transparent here.
  for (std::size_t i = 0; i < count && !anyTransparent; ++i) anyTransparent = picture.pixels[i * 4 + 3] == 0;

  std::unique_ptr<liq_attr, AttrDeleter> attr(liq_attr_create());
  if (!attr) return "libimagequant cannot start";
  liq_set_max_colors(attr.get(), 256);
  std::unique_ptr<liq_image, ImageDeleter> image(
      liq_image_create_rgba(attr.get(), picture.pixels.data(), picture.width, picture.height, 0));
  if (!image) return "libimagequant refuses a picture of " + std::to_string(picture.width) + "x" +
                     std::to_string(picture.height) + " pixels";
  if (anyTransparent) {
    // Without a fixed entry the palette could be spent on visible colours alone, leaving nothing
    // for the transparent pixels to map to.
    if (liq_error error = liq_image_add_fixed_color(image.get(), liq_color{0, 0, 0, 0}); error != LIQ_OK) {
      return failure("keep a transparent colour", error);
    }
  }
  liq_result* made = nullptr;
  if (liq_error error = liq_image_quantize(image.get(), attr.get(), &made); error != LIQ_OK) {
    return failure("make a palette", error);
  }
  std::unique_ptr<liq_result, ResultDeleter> result(made);
  liq_set_dithering_level(result.get(), 1.0f);
  indexed.width = picture.width;
  indexed.height = picture.height;
  indexed.indexes.assign(count, 0);
  if (liq_error error = liq_write_remapped_image(result.get(), image.get(), indexed.indexes.data(), count);
      error != LIQ_OK) {
    return failure("map a picture to its palette", error);
  }
  // Read after the remapping, which can still adjust the palette. The palette belongs to result
  // and must not outlive it.
  const liq_palette& palette = *liq_get_palette(result.get());

  indexed.transparentIndex.reset();
  indexed.palette.clear();
  for (unsigned i = 0; i < palette.count; ++i) {
    const liq_color& entry = palette.entries[i];
    indexed.palette.push_back({entry.r, entry.g, entry.b});
    if (anyTransparent && entry.a == 0 && !indexed.transparentIndex) indexed.transparentIndex = static_cast<int>(i);
  }
  if (anyTransparent && !indexed.transparentIndex) return "libimagequant left no transparent colour in the palette";
  // Dithering may still reach an entry that is not opaque, which a GIF would show as a hole.
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* rgba = &picture.pixels[i * 4];
    if (rgba[3] == 0) {
      // A pixel of alpha 0 means anyTransparent was set, so the check above has already ensured
      // that the index holds a value.
      indexed.indexes[i] = static_cast<std::uint8_t>(*indexed.transparentIndex);
    } else if (palette.entries[indexed.indexes[i]].a != 255) {
      indexed.indexes[i] = static_cast<std::uint8_t>(nearestOpaque(palette, rgba));
    }
  }
  return std::nullopt;
}

}  // namespace sim
