/*
 * Decides whether a drawn screen matches its reference picture and leaves pictures on disk when it
 * does not. A run either writes the screen as the new reference and passes, or decodes the
 * reference and compares first the sizes, then the pixels. Trouble that prevents a verdict goes
 * into `error`, and `result` then holds no verdict; a mismatch is a failed result without an
 * error.
 */
#include "tools/sim/check/SnapshotCheck.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "tools/sim/support/PngEncoding.h"
#include "tools/sim/check/PixelComparison.h"

namespace sim::check {

namespace fs = std::filesystem;

namespace {

Picture picture(cairo_surface_t* surface) {
  // Cairo may still hold back drawing, so it has to be flushed before the memory is read directly.
  cairo_surface_flush(surface);
  Picture result{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), {}};
  result.pixels.reserve(static_cast<std::size_t>(result.width) * static_cast<std::size_t>(result.height));
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < result.height; ++y) {
    // Rows are found by the stride, which can be larger than width * 4 bytes. The copy has no
    // padding, which pairing pixels by index and the row size given to the PNG writer both rely
    // on.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    result.pixels.insert(result.pixels.end(), row, row + result.width);
  }
  return result;
}

std::optional<std::string> writePicture(cairo_surface_t* screen, const fs::path& file) {
  return writePng(screen, file);
}

std::optional<std::string> writePicture(const Picture& picture, const fs::path& file) {
  return writePng(PixelRows{reinterpret_cast<const unsigned char*>(picture.pixels.data()), picture.width, picture.height,
                            picture.width * 4},
                  file);
}

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

std::string percentText(double percent, int digits = 2) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*f %%", digits, percent);
  return buffer;
}

// The share of differing pixels with as many digits as it takes to show that it is over the most
// allowed, when it is.
std::string differingText(double percent, double most) {
  // Digits are added only while a share over the limit reads the same as the limit: 0.001 against
  // 0 is "0.00 %" for both at two digits, so three are used and it shows as "0.001 %". Nine digits
  // is the end of it.
  int digits = 2;
  while (digits < 9 && percent > most && percentText(percent, digits) == percentText(most, digits)) ++digits;
  return percentText(percent, digits);
}

std::string allowedText(double most) {
  return most == 0 ? "no pixel different" : "at most " + percentText(most) + " of pixels different";
}

}  // namespace

SnapshotCheck::Outcome SnapshotCheck::run(cairo_surface_t* screen, const Request& request) {
  Outcome outcome;
  outcome.result.expected = "snapshot " + request.name + " with " + allowedText(request.maxDiffPercent);
  if (!screen) {
    outcome.error = "cannot draw the screen";
    return outcome;
  }
  if (request.update) {
    outcome.error = writePicture(screen, request.reference);
    if (outcome.error) return outcome;
    outcome.result = {true, outcome.result.expected, "the reference written"};
    outcome.written.push_back(request.reference);
    return outcome;
  }

  std::error_code ec;
  // With the error code, a failed file lookup answers false instead of throwing, and so ends up as
  // a missing reference.
  if (!fs::is_regular_file(request.reference, ec)) {
    outcome.error = "no reference picture " + request.reference.string() + " (--update-snapshots writes it)";
    return outcome;
  }
  std::ifstream in(request.reference, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::optional<Picture> expected = in.bad() ? std::nullopt : ui::decodePng(bytes);
  if (!expected) {
    outcome.error = "cannot read the reference picture " + request.reference.string() + ": not a PNG picture";
    return outcome;
  }

  Picture actual = picture(screen);
  std::string got;
  // Sizes come first because comparePixels needs them equal. In this case no picture of the
  // differences is made, only the actual one is written.
  if (expected->width != actual.width || expected->height != actual.height) {
    got = "a " + sizeText(actual.width, actual.height) + " picture, not " + sizeText(expected->width, expected->height);
  } else {
    PixelDifference difference = comparePixels(*expected, actual);
    got = differingText(difference.percent(), request.maxDiffPercent) + " different (" + std::to_string(difference.differing) + " of " +
          std::to_string(difference.total) + " pixels)";
    // A share equal to the limit still passes; with a limit of 0 a single differing pixel fails.
    if (difference.percent() <= request.maxDiffPercent) {
      outcome.result = {true, outcome.result.expected, got};
      return outcome;
    }
    outcome.error = writePicture(markDifferences(*expected, actual), request.diff);
    if (outcome.error) return outcome;
    outcome.written.push_back(request.diff);
  }
  outcome.error = writePicture(screen, request.actual);
  if (outcome.error) return outcome;
  // Written last but listed first, so the actual picture comes before the picture of the
  // differences.
  outcome.written.insert(outcome.written.begin(), request.actual);
  got += "; wrote " + request.actual.string();
  // A second entry exists only when the sizes agreed and the differences were drawn.
  if (outcome.written.size() > 1) got += " and " + request.diff.string();
  outcome.result = {false, outcome.result.expected, got};
  return outcome;
}

}  // namespace sim::check
