#include "ui/Image.h"

#include "foundation/DevicePaths.h"
#include "foundation/DeviceRoot.h"
#include "foundation/RunLoop.h"
#include "ui/ImageEncoding.h"

#include <gtest/gtest.h>

// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <jpeglib.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <algorithm>

namespace ui {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

ImagePtr solid(int width, int height, std::uint32_t pixel) {
  return Image::fromPixels(width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), pixel), "test");
}

std::uint32_t crc32(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void putBigEndian(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// A valid small PNG whose header (with a correct checksum) declares another size.
Bytes pngDeclaring(std::uint32_t width, std::uint32_t height) {
  Bytes png = encodePng(*solid(2, 2, argb(255, 1, 2, 3)));
  // Signature (8), IHDR length (4), "IHDR" (4), then width and height; the CRC follows the 13 data bytes.
  putBigEndian(png, 16, width);
  putBigEndian(png, 20, height);
  putBigEndian(png, 29, crc32(png.data() + 12, 17));
  return png;
}

// A valid small JPEG whose frame header declares another size.
Bytes jpegDeclaring(std::uint16_t width, std::uint16_t height) {
  Bytes jpeg = encodeJpeg(*solid(8, 8, argb(255, 9, 9, 9)), 90);
  for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] != 0xFF || jpeg[i + 1] != 0xC0) continue;
    // Marker (2), length (2), precision (1), height (2), width (2).
    jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[i + 6] = static_cast<std::uint8_t>(height);
    jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[i + 8] = static_cast<std::uint8_t>(width);
    return jpeg;
  }
  ADD_FAILURE() << "no baseline frame header";
  return jpeg;
}

Bytes firstHalf(Bytes bytes) {
  bytes.resize(bytes.size() / 2);
  return bytes;
}

TEST(ImageTest, PngKeepsPremultipliedPixelsExactly) {
  const std::vector<std::uint32_t> pixels = {
      argb(255, 255, 0, 0), argb(255, 0, 255, 0), argb(255, 0, 0, 255),
      argb(0, 0, 0, 0),     argb(128, 64, 32, 0), argb(255, 17, 34, 51),
  };
  ImagePtr original = Image::fromPixels(3, 2, pixels, "test");
  ASSERT_NE(original, nullptr);
  ImagePtr decoded = Image::imageWithData(encodePng(*original));
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->width(), 3);
  EXPECT_EQ(decoded->height(), 2);
  EXPECT_EQ(decoded->strideBytes(), 12);
  EXPECT_EQ(decoded->pixels(), pixels);
  EXPECT_EQ(decoded->alphaAt(1, 1), 128);
  EXPECT_EQ(decoded->alphaAt(0, 1), 0);
  EXPECT_EQ(decoded->source(), "data");
}

TEST(ImageTest, JpegDecodesOpaqueWithinCompressionError) {
  ImagePtr original = solid(16, 8, argb(255, 200, 100, 50));
  ImagePtr decoded = Image::imageWithData(encodeJpeg(*original, 95));
  ASSERT_NE(decoded, nullptr);
  ASSERT_EQ(decoded->width(), 16);
  ASSERT_EQ(decoded->height(), 8);
  for (std::uint32_t pixel : decoded->pixels()) {
    EXPECT_EQ(pixel >> 24, 255u);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 200, 3);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 100, 3);
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 50, 3);
  }
}

// A JPEG of one colour in the inks of print (cyan, magenta, yellow, black; 255 is full ink), stored as
// CMYK or YCCK. With Adobe's segment the inks are stored inverted, as Adobe's applications write them.
Bytes inkJpeg(J_COLOR_SPACE stored, bool adobe, std::array<std::uint8_t, 4> inks) {
  constexpr int kWidth = 16;
  constexpr int kHeight = 8;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = kWidth;
  info.image_height = kHeight;
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, stored);
  info.write_Adobe_marker = adobe ? TRUE : FALSE;
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row;
  for (int x = 0; x < kWidth; ++x) {
    for (std::uint8_t ink : inks) row.push_back(static_cast<JSAMPLE>(adobe ? 255 - ink : ink));
  }
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

// Image editors save print work as CMYK or YCCK JPEGs; they show in RGB as the inks would print.
TEST(ImageTest, JpegInInksDecodesToRgb) {
  struct Case {
    const char* what;
    J_COLOR_SPACE stored;
    bool adobe;
  };
  const Case cases[] = {
      {"CMYK with Adobe's segment", JCS_CMYK, true},
      {"YCCK with Adobe's segment", JCS_YCCK, true},
      {"CMYK without it", JCS_CMYK, false},
  };
  // No cyan, half magenta, three quarters yellow and a little black: a brick red.
  const std::array<std::uint8_t, 4> inks = {0, 128, 192, 55};
  const int expected[] = {200, 100, 49};
  for (const Case& c : cases) {
    ImagePtr image = Image::imageWithData(inkJpeg(c.stored, c.adobe, inks));
    ASSERT_NE(image, nullptr) << c.what;
    ASSERT_EQ(image->width(), 16) << c.what;
    ASSERT_EQ(image->height(), 8) << c.what;
    const std::uint32_t pixel = image->pixelAt(5, 3);
    EXPECT_EQ(pixel >> 24, 255u) << c.what;
    for (int channel = 0; channel < 3; ++channel) {
      EXPECT_NEAR(static_cast<int>((pixel >> (16 - 8 * channel)) & 0xFF), expected[channel], 3)
          << c.what << ", channel " << channel;
    }
  }
}

// Bytes held by someone else too (an address book's photo) are shared until the pixels are decoded,
// then let go; bytes that are no image give none, and nothing gives nothing.
TEST(ImageTest, SharedBytesAreKeptOnlyUntilDecoded) {
  const std::vector<std::uint32_t> pixels = {argb(255, 1, 2, 3), argb(0, 0, 0, 0)};
  auto bytes = std::make_shared<const Bytes>(encodePng(*Image::fromPixels(2, 1, pixels, "test")));
  ImagePtr image = Image::imageWithData(bytes);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(bytes.use_count(), 2);
  EXPECT_EQ(image->pixels(), pixels);
  EXPECT_EQ(bytes.use_count(), 1);

  EXPECT_EQ(Image::imageWithData(std::make_shared<const Bytes>(Bytes{'n', 'o'})), nullptr);
  EXPECT_EQ(Image::imageWithData(EncodedBytes()), nullptr);
}

TEST(ImageTest, AlphaOutsideTheImageIsZero) {
  ImagePtr image = solid(2, 2, argb(255, 0, 0, 0));
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) EXPECT_EQ(image->alphaAt(x, y), 0) << x << ',' << y;
}

TEST(ImageTest, RefusesBadData) {
  std::mt19937 random(7);
  Bytes noise(4096);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
  Bytes pngSignatureThenNoise = noise;
  std::copy_n(encodePng(*solid(1, 1, 0)).begin(), 8, pngSignatureThenNoise.begin());
  Bytes jpegSignatureThenNoise = noise;
  std::copy_n(Bytes{0xFF, 0xD8, 0xFF, 0xE0}.begin(), 4, jpegSignatureThenNoise.begin());

  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"random bytes", noise},
      {"PNG signature, then random bytes", pngSignatureThenNoise},
      {"JPEG signature, then random bytes", jpegSignatureThenNoise},
      {"PNG declaring 100000 x 100000", pngDeclaring(100000, 100000)},
      {"PNG declaring 4097 x 1", pngDeclaring(4097, 1)},
      {"PNG declaring 0 x 1", pngDeclaring(0, 1)},
      {"JPEG declaring 65535 x 65535", jpegDeclaring(65535, 65535)},
      {"JPEG declaring 1 x 4097", jpegDeclaring(1, 4097)},
      {"truncated PNG", firstHalf(encodePng(*solid(64, 64, argb(255, 1, 2, 3))))},
      {"truncated JPEG", firstHalf(encodeJpeg(*solid(64, 64, argb(255, 1, 2, 3)), 90))},
  };
  for (const Case& c : cases) EXPECT_EQ(Image::imageWithData(c.bytes), nullptr) << c.what;
  // The patched headers are otherwise sound: declaring the true size decodes.
  EXPECT_NE(Image::imageWithData(pngDeclaring(2, 2)), nullptr);
  EXPECT_NE(Image::imageWithData(jpegDeclaring(8, 8)), nullptr);
}

std::size_t offsetOf(const Bytes& bytes, const Bytes& what) {
  return static_cast<std::size_t>(std::search(bytes.begin(), bytes.end(), what.begin(), what.end()) - bytes.begin());
}

// A sound PNG with a text chunk and a physical size chunk after its header, as image editors write.
Bytes pngWithOptionalChunks(const ImagePtr& image) {
  Bytes png = encodePng(*image);
  // Length, type, data and CRC, each written at its place in a chunk sized once.
  auto chunk = [](const std::string& type, const Bytes& data) {
    Bytes bytes(4 + type.size() + data.size() + 4);
    putBigEndian(bytes, 0, static_cast<std::uint32_t>(data.size()));
    std::copy(type.begin(), type.end(), bytes.begin() + 4);
    std::copy(data.begin(), data.end(), bytes.begin() + 8);
    putBigEndian(bytes, bytes.size() - 4, crc32(bytes.data() + 4, data.size() + 4));
    return bytes;
  };
  const std::string comment = "Comment";
  Bytes text(comment.begin(), comment.end());
  text.push_back(0);
  text.insert(text.end(), {'h', 'e', 'l', 'l', 'o'});
  Bytes chunks = chunk("tEXt", text);
  Bytes physical = chunk("pHYs", {0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1});
  chunks.insert(chunks.end(), physical.begin(), physical.end());
  const std::size_t afterHeader = 8 + 12 + 13;
  png.insert(png.begin() + static_cast<std::ptrdiff_t>(afterHeader), chunks.begin(), chunks.end());
  return png;
}

// The critical chunks' CRCs are checked when the image is made: damage to the header or the image data
// gives no image, so an avatar falls back to initials instead of showing a blank photo. An optional
// chunk whose CRC fails is passed over, as libpng does, and the picture shows.
TEST(ImageTest, PngChunkDamage) {
  const ImagePtr original = solid(16, 16, argb(255, 1, 2, 3));
  const Bytes sound = pngWithOptionalChunks(original);
  auto chunkAt = [&sound](const char* type) { return offsetOf(sound, Bytes(type, type + 4)) - 4; };
  auto crcOf = [&sound](std::size_t chunk) {
    std::uint32_t length = std::uint32_t{sound[chunk]} << 24 | std::uint32_t{sound[chunk + 1]} << 16 |
                           std::uint32_t{sound[chunk + 2]} << 8 | sound[chunk + 3];
    return chunk + 8 + length;
  };
  struct Case {
    const char* what;
    std::size_t offset;
    bool accepted;
  };
  const Case cases[] = {
      {"text chunk's CRC", crcOf(chunkAt("tEXt")), true},
      {"text chunk's data", chunkAt("tEXt") + 9, true},
      {"physical size chunk's CRC", crcOf(chunkAt("pHYs")), true},
      {"header's CRC", crcOf(chunkAt("IHDR")), false},
      {"header's interlace byte", chunkAt("IHDR") + 20, false},
      {"image data's CRC", crcOf(chunkAt("IDAT")), false},
      {"compressed data", chunkAt("IDAT") + 10, false},
      {"end chunk's CRC", crcOf(chunkAt("IEND")), false},
  };
  ImagePtr decoded = Image::imageWithData(sound);
  ASSERT_NE(decoded, nullptr);
  ASSERT_EQ(decoded->pixels(), original->pixels());
  for (const Case& c : cases) {
    Bytes damaged = sound;
    ASSERT_LT(c.offset, damaged.size()) << c.what;
    damaged[c.offset] ^= 0x01;
    ImagePtr image = Image::imageWithData(damaged);
    if (!c.accepted) {
      EXPECT_EQ(image, nullptr) << c.what;
      continue;
    }
    ASSERT_NE(image, nullptr) << c.what;
    EXPECT_EQ(image->pixels(), original->pixels()) << c.what;
  }
}

// A JPEG's entropy-coded data has no checksum: only its structure is checked when the image is made,
// and damage inside a scan shows when the pixels are first used, as a transparent image of the declared
// size.
TEST(ImageTest, DamagedJpegScanGivesTransparentPixels) {
  // An end marker inside the first scan.
  Bytes jpeg = encodeJpeg(*solid(64, 64, argb(255, 1, 2, 3)), 90);
  std::size_t scan = offsetOf(jpeg, {0xFF, 0xDA});
  ASSERT_LT(scan + 40, jpeg.size());
  jpeg[scan + 30] = 0xFF;
  jpeg[scan + 31] = 0xD9;

  ImagePtr image = Image::imageWithData(jpeg);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 64);
  EXPECT_EQ(image->pixels(), std::vector<std::uint32_t>(64u * 64u, 0u));
  EXPECT_EQ(image->alphaAt(1, 1), 0);
}

TEST(ImageTest, SizeLimits) {
  struct Case {
    std::int64_t width;
    std::int64_t height;
    bool acceptable;
  };
  const Case cases[] = {
      {1, 1, true},          {4096, 4096, true},  {4096, 1, true},    {4097, 1, false},
      {1, 4097, false},      {0, 1, false},       {1, 0, false},      {-1, -1, false},
      {100000, 100000, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Image::isAcceptableSize(c.width, c.height), c.acceptable) << c.width << " x " << c.height;
  }
  EXPECT_EQ(Image::fromPixels(2, 2, std::vector<std::uint32_t>(3), "short"), nullptr);
  EXPECT_EQ(Image::fromPixels(4097, 1, std::vector<std::uint32_t>(4097), "wide"), nullptr);
}

// A drawn image draws when its pixels are first asked for, and only then; a drawing that gives the wrong
// number of pixels shows as transparent rather than reading past them.
// Pixels a point, as the platform reads them from the image's name: a file named @2x holds two a
// point; any other file, and an image made from data, one.
TEST(ImageTest, TheScaleComesFromTheFileName) {
  const std::string mask = foundation::kMaskImagePath;
  const std::pair<std::string, double> cases[] = {
      {"data", 1},
      {mask, 1},
      {mask.substr(0, mask.size() - 4) + "@2x.png", 2},
      {"/Library/x@2x/mask.png", 1},
      {"/Library/mask@2x", 2},
      {"/Library/mask@2x.tar.png", 1},
  };
  for (const auto& [source, scale] : cases) EXPECT_EQ(Image::fromPixels(1, 1, {0}, source)->scale(), scale) << source;
}

TEST(ImageTest, ADrawnImageDrawsOnceWhenItsPixelsAreFirstAskedFor) {
  struct Case {
    const char* what;
    std::size_t pixelsDrawn;
    std::uint32_t expectedPixel;
  };
  const Case cases[] = {
      {"the right count", 6, 0xFF336699u},
      {"too few", 5, 0},
      {"none", 0, 0},
  };
  for (const Case& c : cases) {
    int draws = 0;
    ImagePtr image = Image::drawnWhenShown(
        3, 2,
        [&draws, &c] {
          ++draws;
          return std::vector<std::uint32_t>(c.pixelsDrawn, 0xFF336699u);
        },
        "drawn");
    ASSERT_NE(image, nullptr) << c.what;
    EXPECT_EQ(draws, 0) << c.what;
    EXPECT_EQ(image->width(), 3) << c.what;
    EXPECT_EQ(image->pixelAt(2, 1), c.expectedPixel) << c.what;
    EXPECT_EQ(image->pixels().size(), 6u) << c.what;
    EXPECT_EQ(draws, 1) << c.what;
  }
  EXPECT_EQ(Image::drawnWhenShown(4097, 1, [] { return std::vector<std::uint32_t>(4097); }, "wide"), nullptr);
  EXPECT_EQ(Image::drawnWhenShown(1, 1, nullptr, "nothing"), nullptr);
}

class ImageFileTest : public ::testing::Test {
 protected:
  static constexpr const char* kMaskPath = foundation::kMaskImagePath;

  void SetUp() override {
    char pattern[] = "/tmp/tapdeck-image-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    savedLayers_ = foundation::DeviceRoot::shared().layers();
    foundation::DeviceRoot::shared().setLayers({root_});
    fs::create_directories(maskFile().parent_path());
  }
  void TearDown() override {
    foundation::DeviceRoot::shared().setLayers(savedLayers_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path maskFile() const { return foundation::pathInRoot(root_, kMaskPath); }
  void writeMask(const Bytes& bytes) const {
    std::ofstream out(maskFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path root_;
  std::vector<fs::path> savedLayers_;
};

TEST_F(ImageFileTest, AnUnchangedFileGivesTheSameImage) {
  writeMask(encodePng(*solid(4, 4, argb(255, 0, 0, 0))));
  ImagePtr first = Image::imageWithContentsOfFile(kMaskPath);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->source(), kMaskPath);
  EXPECT_EQ(Image::imageWithContentsOfFile(kMaskPath), first);
}

TEST_F(ImageFileTest, AChangedFileIsDecodedAgain) {
  writeMask(encodePng(*solid(4, 4, argb(255, 0, 0, 0))));
  ImagePtr first = Image::imageWithContentsOfFile(kMaskPath);
  ASSERT_NE(first, nullptr);
  auto writtenAt = fs::last_write_time(maskFile());

  // Same size of file and same modification time: only the inode tells the files apart.
  fs::path replacement = maskFile().string() + ".new";
  {
    std::ofstream out(replacement, std::ios::binary);
    Bytes bytes = encodePng(*solid(4, 4, argb(0, 0, 0, 0)));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  fs::last_write_time(replacement, writtenAt);
  fs::rename(replacement, maskFile());
  foundation::RunLoop::main().beginTurn();
  ImagePtr second = Image::imageWithContentsOfFile(kMaskPath);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->alphaAt(0, 0), 0);

  // Rewritten in place with another size.
  writeMask(encodePng(*solid(8, 2, argb(255, 0, 0, 0))));
  foundation::RunLoop::main().beginTurn();
  ImagePtr third = Image::imageWithContentsOfFile(kMaskPath);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->width(), 8);
}

// A row loads the same file for each of its avatars while it is built: within that turn of the run
// loop the file is checked once.
TEST_F(ImageFileTest, AFileCheckedInThisTurnIsTrustedUntilTheNext) {
  writeMask(encodePng(*solid(4, 4, argb(255, 0, 0, 0))));
  ImagePtr first = Image::imageWithContentsOfFile(kMaskPath);
  ASSERT_NE(first, nullptr);
  fs::remove(maskFile());
  EXPECT_EQ(Image::imageWithContentsOfFile(kMaskPath), first);
  foundation::RunLoop::main().advance(0);
  EXPECT_EQ(Image::imageWithContentsOfFile(kMaskPath), nullptr);
}

// A file found once is looked for again when the layers change or when it leaves the layer it was in.
TEST_F(ImageFileTest, FollowsTheLayersAndTheFilesInThem) {
  char pattern[] = "/tmp/tapdeck-image-lower-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  fs::path lower = pattern;
  fs::path lowerMask = foundation::pathInRoot(lower, kMaskPath);
  fs::create_directories(lowerMask.parent_path());
  {
    std::ofstream out(lowerMask, std::ios::binary);
    Bytes bytes = encodePng(*solid(8, 2, argb(255, 0, 0, 0)));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  writeMask(encodePng(*solid(4, 4, argb(255, 0, 0, 0))));
  auto widthNow = [] {
    foundation::RunLoop::main().beginTurn();
    ImagePtr image = Image::imageWithContentsOfFile(kMaskPath);
    return image ? image->width() : 0;
  };

  foundation::DeviceRoot::shared().setLayers({root_, lower});
  EXPECT_EQ(widthNow(), 4);
  foundation::DeviceRoot::shared().setLayers({lower});
  EXPECT_EQ(widthNow(), 8);
  foundation::DeviceRoot::shared().setLayers({root_, lower});
  EXPECT_EQ(widthNow(), 4);
  fs::remove(maskFile());
  EXPECT_EQ(widthNow(), 8) << "gone from the upper layer";
  fs::remove(lowerMask);
  EXPECT_EQ(widthNow(), 0) << "gone from both";

  std::error_code ec;
  fs::remove_all(lower, ec);
}

TEST_F(ImageFileTest, MissingOrUndecodableFilesGiveNothing) {
  EXPECT_EQ(Image::imageWithContentsOfFile(kMaskPath), nullptr);
  EXPECT_EQ(Image::imageWithContentsOfFile(fs::path(kMaskPath).parent_path().string()), nullptr);
  EXPECT_EQ(Image::imageWithContentsOfFile("/../etc/passwd"), nullptr);
  writeMask({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
  EXPECT_EQ(Image::imageWithContentsOfFile(kMaskPath), nullptr);
}

}  // namespace
}  // namespace ui
