#include "ui/Image.h"

#include "foundation/DeviceRoot.h"
#include "foundation/RunLoop.h"
#include "ui/ImageEncoding.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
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

// A PNG's chunks carry CRCs, checked when the image is made: damage anywhere gives no image, so an
// avatar falls back to initials instead of showing a blank photo.
TEST(ImageTest, DamagedPngGivesNoImage) {
  const Bytes sound = encodePng(*solid(16, 16, argb(255, 1, 2, 3)));
  const std::size_t header = offsetOf(sound, {'I', 'H', 'D', 'R'});
  const std::size_t data = offsetOf(sound, {'I', 'D', 'A', 'T'});
  const std::size_t end = offsetOf(sound, {'I', 'E', 'N', 'D'});
  ASSERT_LT(data + 8, sound.size());
  struct Case {
    const char* what;
    std::size_t offset;
  };
  const Case cases[] = {
      {"compressed data", data + 6},
      {"header's interlace byte", header + 16},
      {"image data's CRC", data + 4 + (sound[data - 2] << 8 | sound[data - 1])},
      {"end chunk's CRC", end + 4},
  };
  ASSERT_NE(Image::imageWithData(sound), nullptr);
  for (const Case& c : cases) {
    Bytes damaged = sound;
    ASSERT_LT(c.offset, damaged.size()) << c.what;
    damaged[c.offset] ^= 0x01;
    EXPECT_EQ(Image::imageWithData(damaged), nullptr) << c.what;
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

class ImageFileTest : public ::testing::Test {
 protected:
  static constexpr const char* kMaskPath = "/Library/Application Support/Tapdeck/mask.png";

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

  fs::path maskFile() const { return root_ / "Library/Application Support/Tapdeck/mask.png"; }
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
  fs::path lowerMask = lower / "Library/Application Support/Tapdeck/mask.png";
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
  EXPECT_EQ(Image::imageWithContentsOfFile("/Library/Application Support/Tapdeck"), nullptr);
  EXPECT_EQ(Image::imageWithContentsOfFile("/../etc/passwd"), nullptr);
  writeMask({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
  EXPECT_EQ(Image::imageWithContentsOfFile(kMaskPath), nullptr);
}

}  // namespace
}  // namespace ui
