/*
 * Tests the path from drawn frames to a saved recording: times rounded to whole ticks, equal
 * pictures merged, other shapes fitted to the canvas, bad requests answered with messages. The
 * recording tests mostly paint plain pictures, pass each to addFrame with its time, finish into
 * bytes, write those to a temporary folder and decode the file, so the checks are about what the
 * file shows. Tick rounding and numbered output files are tested directly, without a recording. A
 * recording takes its frames first and is finished once, after the last of them.
 */
#include <cairo.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "sim/helpers/animation_reader.h"
#include "sim/helpers/sim_files.h"
#include "tools/sim/record/AnimationRecording.h"
#include "tools/sim/record/FrameTicks.h"
#include "tools/sim/support/OutputFile.h"

namespace fs = std::filesystem;
using sim::AnimationRecording;
using sim::FrameTicks;

namespace {

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

// An opaque picture of one colour, with an optional rectangle of another.
class Picture {
 public:
  Picture(int width, int height, Rgb colour) : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    fill(0, 0, width, height, colour);
  }
  ~Picture() { cairo_surface_destroy(surface_); }
  // The destructor frees the surface, so a copied picture would free it twice.
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Returns the picture itself so that fills chain; a later opaque fill covers what an earlier one
  // painted.
  Picture& fill(int x, int y, int width, int height, Rgb colour) {
    cairo_t* cr = cairo_create(surface_);
    cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
    cairo_destroy(cr);
    return *this;
  }
  // The frame carries this picture's surface pointer with no reference added, so the picture has
  // to stay alive while the frame is in use.
  sim::Frame shownFor(double seconds) const { return {surface_, 0, seconds}; }

 private:
  cairo_surface_t* surface_;
};

// Frames are rows of four bytes a pixel, red first, and the fourth byte is ignored. In a frame 16
// wide, pixel (3, 3) starts at byte (3 * 16 + 3) * 4 = 204. Nothing checks the frame number or the
// coordinates, so callers assert the frame count first.
Rgb pixelAt(const Animation& animation, std::size_t frame, int x, int y) {
  const std::uint8_t* p = &animation.frames[frame][(static_cast<std::size_t>(y) * animation.width + x) * 4];
  return {p[0], p[1], p[2]};
}

// Finishes a recording into a file and reads it back.
Animation finishAndRead(AnimationRecording& recording, const fs::path& file) {
  std::vector<std::uint8_t> bytes;
  auto error = recording.finish(bytes);
  EXPECT_FALSE(error) << *error;
  EXPECT_FALSE(sim::OutputFile::replace(file, bytes));
  std::string readError;
  auto animation = readAnimation(file, readError);
  EXPECT_TRUE(animation) << readError;
  // After a failed read the test goes on with an empty animation, which the callers' size checks
  // then catch.
  return animation.value_or(Animation{});
}

}  // namespace

// Each delay is the rounded end of a frame less the rounded end of the one before, so errors do
// not add up. At 30 fps the GIF ends 3.33, 6.67, 10 and 13.33 round to 3, 7, 10 and 13, which
// gives delays of 3, 4, 3 and 3.
TEST(FrameTicks, DelaysCarryTheRoundingAndKeepToWhatBrowsersShow) {
  // In order: the seconds in a tick, the fewest ticks a frame may be shown, and the most ticks one
  // delay can hold.
  constexpr FrameTicks::Limits kGif{0.01, 2, 65535};
  constexpr FrameTicks::Limits kWebp{0.001, 11, (1 << 24) - 1};
  struct End {
    // The moment the frame ends, counted from the start of the recording; it is not the frame's
    // own length.
    double seconds;
    bool last;
    // No value means the frame is left out; more than one delay means it is split.
    std::optional<std::vector<int>> delays;
  };
  struct Case {
    const char* name;
    FrameTicks::Limits limits;
    std::vector<End> ends;
  };
  // For the splits, 700 s is 70000 ticks, or 65535 + 4465. 655.36 s is 65536 ticks, and 65535 + 1
  // would leave a piece under the minimum of 2, so the first piece gives up two ticks: 65533 + 3.
  const Case cases[] = {
      {"GIF at 30 fps: 3.33 hundredths a frame",
       kGif,
       {{1 / 30.0, false, {{3}}}, {2 / 30.0, false, {{4}}}, {3 / 30.0, false, {{3}}}, {4 / 30.0, true, {{3}}}}},
      {"WebP at 30 fps: 33.3 ms a frame",
       kWebp,
       {{1 / 30.0, false, {{33}}}, {2 / 30.0, false, {{34}}}, {3 / 30.0, false, {{33}}}, {4 / 30.0, true, {{33}}}}},
      {"a frame too short to be seen is left out; the next starts where it would have",
       kGif,
       {{0.005, false, std::nullopt}, {0.1, true, {{10}}}}},
      {"the last frame is shown for the shortest time at least", kGif, {{0.5, false, {{50}}}, {0.5, true, {{2}}}}},
      {"a frame longer than a delay holds is split", kGif, {{700, true, {{65535, 4465}}}}},
      {"a split leaves no piece too short", kGif, {{655.36, true, {{65533, 3}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The object remembers where the last frame ended, so each case needs a fresh one, with its
    // ends given in order.
    FrameTicks ticks(c.limits);
    for (const End& end : c.ends) EXPECT_EQ(ticks.end(end.seconds, end.last), end.delays) << end.seconds;
  }
}

TEST(AnimationRecording, AFrameLikeTheOneBeforeIsNotStoredAgainButItsTimeIs) {
  TempFolder folder;
  struct Case {
    const char* file;
    bool lossless;
    std::vector<int> delays;
  };
  const Case cases[] = {{"merged.webp", true, {300, 150, 100}}, {"merged.gif", false, {30, 15, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    // The name is given without a folder: its extension selects the format, and the test itself
    // writes the finished bytes later.
    auto recording = AnimationRecording::create(c.file, {1, c.lossless}, error);
    ASSERT_TRUE(recording) << error;
    Picture red(16, 8, kRed);
    Picture blue(16, 8, kBlue);
    // Five frames make three: red for 0.1 + 0.2 s, blue for 0.1 + 0.05 s, then red for 0.1 s. The
    // last red is stored again because only the frame directly before counts.
    for (const sim::Frame& frame : {red.shownFor(0.1), red.shownFor(0.2), blue.shownFor(0.1), blue.shownFor(0.05),
                                    red.shownFor(0.1)}) {
      ASSERT_FALSE(recording->addFrame(frame));
    }
    Animation animation = finishAndRead(*recording, folder.path() / c.file);
    EXPECT_EQ(recording->framesStored(), 3);
    EXPECT_DOUBLE_EQ(recording->secondsStored(), 0.55);
    EXPECT_EQ(animation.delays, c.delays);
    ASSERT_EQ(animation.frames.size(), 3u);
    EXPECT_EQ(pixelAt(animation, 0, 3, 3), kRed);
    EXPECT_EQ(pixelAt(animation, 1, 3, 3), kBlue);
    EXPECT_EQ(pixelAt(animation, 2, 15, 7), kRed);
  }
}

TEST(AnimationRecording, TheCanvasIsTheFirstFrameScaledAndAnotherShapeFitsInsideOnBlack) {
  TempFolder folder;
  for (const char* file : {"turned.webp", "turned.gif"}) {
    SCOPED_TRACE(file);
    std::string error;
    auto recording = AnimationRecording::create(file, {0.5, false}, error);
    ASSERT_TRUE(recording) << error;
    // At half scale the first frame sets a 20x40 canvas. The turned one would be 40x20, too wide,
    // so it shrinks to 20x10 and covers rows 15 to 24.
    Picture upright(40, 80, kWhite);
    Picture turned(80, 40, kWhite);
    ASSERT_FALSE(recording->addFrame(upright.shownFor(0.1)));
    ASSERT_FALSE(recording->addFrame(turned.shownFor(0.1)));
    Animation animation = finishAndRead(*recording, folder.path() / file);
    EXPECT_EQ(animation.width, 20);
    EXPECT_EQ(animation.height, 40);
    ASSERT_EQ(animation.frames.size(), 2u);
    // The turned picture: 20x10 in the middle, black above and below.
    auto near = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 24; };
    EXPECT_TRUE(near(pixelAt(animation, 0, 10, 3), kWhite));
    EXPECT_TRUE(near(pixelAt(animation, 1, 10, 3), kBlack));
    EXPECT_TRUE(near(pixelAt(animation, 1, 10, 20), kWhite));
    EXPECT_TRUE(near(pixelAt(animation, 1, 10, 36), kBlack));
  }
}

TEST(AnimationRecording, AGifFrameHoldsOnlyTheRectangleThatChanged) {
  TempFolder folder;
  std::string error;
  auto recording = AnimationRecording::create("changed.gif", {1, false}, error);
  ASSERT_TRUE(recording) << error;
  Picture before(40, 30, kWhite);
  Picture after(40, 30, kWhite);
  // The changed pixels span x 10 to 13 and y 20 to 22. The white dot inside that span equals the
  // first frame, so the rectangle also holds a pixel that did not change.
  after.fill(10, 20, 4, 3, kBlue).fill(12, 21, 1, 1, kWhite);
  ASSERT_FALSE(recording->addFrame(before.shownFor(0.5)));
  ASSERT_FALSE(recording->addFrame(after.shownFor(0.5)));
  fs::path file = folder.path() / "changed.gif";
  Animation animation = finishAndRead(*recording, file);
  ASSERT_EQ(animation.frames.size(), 2u);
  EXPECT_EQ(pixelAt(animation, 1, 10, 20), kBlue);
  EXPECT_EQ(pixelAt(animation, 1, 12, 21), kWhite) << "unchanged inside the rectangle: the frame before shows";
  EXPECT_EQ(pixelAt(animation, 1, 30, 5), kWhite);

  int code = 0;
  // The decoded animation holds whole pictures, so the stored rectangle can only be seen by
  // reading the GIF's own image descriptors.
  GifFileType* gif = DGifOpenFileName(file.c_str(), &code);
  ASSERT_TRUE(gif);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  // A reference into memory that DGifCloseFile frees, so it is compared before the close.
  const GifImageDesc& second = gif->SavedImages[1].ImageDesc;
  EXPECT_EQ((std::vector<int>{second.Left, second.Top, second.Width, second.Height}), (std::vector<int>{10, 20, 4, 3}));
  DGifCloseFile(gif, &code);
}

TEST(AnimationRecording, BadNamesOptionsAndSizesAreMessages) {
  struct Case {
    const char* file;
    AnimationRecording::Options options;
    const char* message;
  };
  const Case cases[] = {
      {"run.png", {}, "a recording is a .webp or .gif file: run.png"},
      {"run", {}, "a recording is a .webp or .gif file: run"},
      {"run.gif", {0.5, true}, "a GIF recording cannot be lossless (its colours are reduced to 256 a frame): run.gif"},
      {"run.webp", {0, false}, "the recording scale must be more than 0 and at most 1"},
      {"run.webp", {1.5, false}, "the recording scale must be more than 0 and at most 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    EXPECT_FALSE(AnimationRecording::create(c.file, c.options, error));
    EXPECT_EQ(error, c.message);
  }

  std::string error;
  auto upper = AnimationRecording::create("RUN.WEBP", {}, error);
  ASSERT_TRUE(upper) << "extensions in capitals too";
  std::vector<std::uint8_t> bytes;
  // Creating a recording without frames is allowed; the complaint comes at finish.
  EXPECT_EQ(upper->finish(bytes), "nothing was drawn to record");

  // The size is known only from the first frame, so create succeeds and addFrame reports the
  // limit.
  auto wide = AnimationRecording::create("wide.webp", {1, false}, error);
  Picture tooWide(20000, 1, kWhite);
  EXPECT_EQ(wide->addFrame(tooWide.shownFor(1)),
            "the recording would be 20000x1 pixels; a WebP file holds at most 16383 on a side");
}

TEST(OutputFile, NumberedFilesTakeTheFirstFreeNumberAndNeverReplaceOne) {
  TempFolder folder;
  std::ofstream(folder.path() / "shot-001.png") << "mine";
  std::ofstream(folder.path() / "shot-003.png") << "mine too";
  std::string error;
  // With 001 and 003 taken, the first call gets 002; the next finds 001 to 003 in use and gets
  // 004.
  auto second = sim::OutputFile::writeNumbered(folder.path(), "shot", ".png", {1, 2, 3}, error);
  auto fourth = sim::OutputFile::writeNumbered(folder.path(), "shot", ".png", {4}, error);
  EXPECT_EQ(second, folder.path() / "shot-002.png") << error;
  EXPECT_EQ(fourth, folder.path() / "shot-004.png") << error;
  EXPECT_EQ(fs::file_size(folder.path() / "shot-002.png"), 3u);
  std::ifstream first(folder.path() / "shot-001.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "mine");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++files;
  // The two files made beforehand and the two written here.
  EXPECT_EQ(files, 4u) << "no scratch file is left behind";

  // A missing folder is an error and is not created; the message names the first path that was
  // tried.
  EXPECT_FALSE(sim::OutputFile::writeNumbered(folder.path() / "missing", "shot", ".png", {1}, error));
  EXPECT_NE(error.find("cannot write " + (folder.path() / "missing/shot-001.png").string()), std::string::npos) << error;
}
