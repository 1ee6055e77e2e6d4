/*
 * Runs whole scenarios through the run command with a recording asked for, then decodes the file
 * and compares it with the frames drawn, the times expected and the line printed. The fixture
 * fills a device root with favourites before each test and points every run at it and at a
 * temporary output folder; a test sets only the options it is about. Times are virtual, so frame
 * counts and delays follow from the scenario and the frame rate and can be compared exactly.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "addressbook/AddressBookBuilder.h"
#include "foundation/PropertyList.h"
#include "sim/helpers/animation_reader.h"
#include "sim/helpers/sim_files.h"
#include "sim/helpers/sim_run.h"
#include "tools/sim/commands/RunCommand.h"

namespace fs = std::filesystem;
using foundation::Value;

namespace {

// A device root with eight favourites (a row wider than the screen), in a folder removed at the end.
class RecordFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_THROW(writeEightFavourites(device_)); }

  fs::path root() const { return device_.root(); }

  using Run = SimRun;
  // Takes the options by value and overwrites the scenario, device root, built-in layer and output
  // folder; whatever else the test set is kept. The scenario "-" stands for standard input, so
  // errors name the place as <stdin>:line.
  Run run(const std::string& scenario, sim::RunCommand::Options options) {
    options.scenario = "-";
    options.session.files.root = root();
    options.session.files.builtInLayer = TAPDECK_DEVICE_LAYER;
    options.session.outDir = folder_;
    return runCommand(options, scenario);
  }
  Animation read(const fs::path& file) {
    std::string error;
    auto animation = readAnimation(file, error);
    EXPECT_TRUE(animation) << error;
    return animation.value_or(Animation{});
  }

  TempFolder temp_;
  // Initialised from temp_, so it must stay declared after it: members are built in the order of
  // declaration.
  const fs::path folder_ = temp_.path();
  DeviceFixture device_;
};

// The numbered PNG frames of a run, read as premultiplied pixels (which is what they show on black).
std::vector<std::vector<std::uint32_t>> readFrames(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  // A directory is listed in no particular order; sorting by the numbered names restores the order
  // of drawing.
  std::sort(files.begin(), files.end());
  std::vector<std::vector<std::uint32_t>> frames;
  for (const fs::path& file : files) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
      // The stride counts bytes and may exceed the width, so each row is found by its stride and
      // only its width in pixels is copied. That keeps padding out of the comparison.
      const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) + y * stride);
      pixels.insert(pixels.end(), row, row + width);
    }
    cairo_surface_destroy(surface);
    frames.push_back(std::move(pixels));
  }
  return frames;
}

// Packs the decoder's bytes the way cairo keeps a pixel, alpha in the top byte: 255, 0, 0 becomes
// 0xffff0000. The decoded alpha is dropped and full opacity put in, so a match needs an opaque
// drawn pixel.
std::vector<std::uint32_t> asArgb(const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint32_t> pixels;
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    pixels.push_back(0xff000000u | std::uint32_t{rgba[i]} << 16 | std::uint32_t{rgba[i + 1]} << 8 | rgba[i + 2]);
  }
  return pixels;
}

}  // namespace

TEST_F(RecordFixture, ARecordingLastsTheVirtualTimeWithUnchangedFramesMerged) {
  // present: one frame shown 1/10 s; wait 0.6: six frames of 1/10 s (the row slides in, then stands
  // still); tap: one; wait 0.4: four (the options fan out). 1.2 s in all.
  const std::string scenario = "present\nwait 0.6\ntap contact 2\nwait 0.4\n";
  struct Case {
    const char* file;
    bool lossless;
    // A frame of 1/10 s in the file's own unit: 100 milliseconds for WebP, 10 hundredths for GIF.
    int ticksPerFrame;
  };
  for (const Case& c : {Case{"run.webp", true, 100}, Case{"run.gif", false, 10}}) {
    SCOPED_TRACE(c.file);
    sim::RunCommand::Options options;
    options.pictures.fps = 10;
    // Each case has its own folder; in a shared one the second case would also read the first
    // one's frames.
    options.framesDir = folder_ / (std::string(c.file) + "-frames");
    options.recordFile = folder_ / c.file;
    // Full size, so that recorded pixels can be compared one to one with the PNG frames.
    options.pictures.recordScale = 1;
    options.pictures.recordLossless = c.lossless;
    Run result = run(scenario, options);
    ASSERT_EQ(result.status, 0) << result.err;

    // What the recording must hold: the drawn frames, each run of equal ones as one.
    auto drawn = readFrames(*options.framesDir);
    ASSERT_EQ(drawn.size(), 12u);
    std::vector<std::vector<std::uint32_t>> expected;
    std::vector<int> delays;
    for (const auto& frame : drawn) {
      // Only a frame equal to the one directly before lengthens its delay; a picture that returns
      // later starts a new entry, as in the recording.
      if (!expected.empty() && expected.back() == frame) {
        delays.back() += c.ticksPerFrame;
        continue;
      }
      expected.push_back(frame);
      delays.push_back(c.ticksPerFrame);
    }
    // Without at least one repeated frame the test would pass without having tried the merging.
    ASSERT_LT(expected.size(), drawn.size()) << "the row stands still for a while";

    Animation animation = read(*options.recordFile);
    EXPECT_EQ(animation.width, 640);
    EXPECT_EQ(animation.height, 1136);
    EXPECT_EQ(animation.delays, delays);
    // Merging must not lose time: 12 frames make 1200 ticks in WebP and 120 in GIF.
    EXPECT_EQ(animation.totalTicks(), 12 * c.ticksPerFrame);
    EXPECT_NE(result.out.find("recording: " + options.recordFile->string() + " (" + std::to_string(delays.size()) +
                              " frames, 1.20 s)\n"),
              std::string::npos)
        << result.out;
    // A GIF reduces its colours, so only the lossless file can be compared pixel by pixel.
    if (c.lossless) {
      ASSERT_EQ(animation.frames.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(asArgb(animation.frames[i]) == expected[i]) << i;
    }
  }
}

TEST_F(RecordFixture, ARunWithoutWaitsHasOneFramePerCommandShownOneFrameTimeEach) {
  // Each command moves something at once: the switcher appears, the app card is dragged twice, the
  // cards scroll. At 30 a second the frames last 33.3 ms, rounded without the errors adding up.
  const std::string scenario = "present\ndrag-card 30\ndrag-card 60\nscroll-cards 100\n";
  struct Case {
    const char* file;
    std::vector<int> delays;
  };
  // The ends at 33.3, 66.7, 100 and 133.3 ms round to 33, 67, 100 and 133, so the second frame
  // gets the extra tick; the GIF does the same in hundredths.
  for (const Case& c : {Case{"still.webp", {33, 34, 33, 33}}, Case{"still.gif", {3, 4, 3, 3}}}) {
    SCOPED_TRACE(c.file);
    sim::RunCommand::Options options;
    options.recordFile = folder_ / c.file;
    Run result = run(scenario, options);
    ASSERT_EQ(result.status, 0) << result.err;
    Animation animation = read(*options.recordFile);
    EXPECT_EQ(animation.delays, c.delays);
    EXPECT_EQ(animation.width, 320) << "half the device's pixels by default";
    EXPECT_EQ(animation.height, 568);
  }
}

TEST_F(RecordFixture, ARunThatStopsAtAnErrorIsRecordedUpToIt) {
  sim::RunCommand::Options options;
  // The folder "out" does not exist yet, so the run has to create it for the recording to be
  // readable afterwards.
  options.recordFile = folder_ / "out" / "failed.gif";
  Run result = run("present\nwait 0.2\ntap contact 99\nwait 1\n", options);
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("<stdin>:3: no contact with tag 99"), std::string::npos) << result.err;
  Animation animation = read(*options.recordFile);
  // Seven frames at 30 a second last 23.3 hundredths, rounded to 23. Had the last line run, its
  // wait would have added another 100.
  EXPECT_EQ(animation.totalTicks(), 23) << "present (3), wait 0.2 (20); nothing of the line that failed";
}

TEST_F(RecordFixture, BadRecordingsAreRefusedBeforeTheRun) {
  // A folder with the recording's name: the extension is accepted, but no file can be written
  // there.
  fs::create_directories(folder_ / "taken.webp");
  struct Case {
    const char* file;
    bool lossless;
    std::string message;
  };
  const Case cases[] = {
      {"run.mp4", false, "tapdeck-sim: a recording is a .webp or .gif file: " + (folder_ / "run.mp4").string() + "\n"},
      {"run.gif", true,
       "tapdeck-sim: a GIF recording cannot be lossless (its colours are reduced to 256 a frame): " +
           (folder_ / "run.gif").string() + "\n"},
      {"taken.webp", false,
       "tapdeck-sim: cannot write the recording " + (folder_ / "taken.webp").string() + ": it is a folder\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    sim::RunCommand::Options options;
    options.recordFile = folder_ / c.file;
    options.pictures.recordLossless = c.lossless;
    Run result = run("present\n", options);
    EXPECT_EQ(result.status, 2);
    // The whole error text is compared, so a second message or a different order of checks would
    // fail here too.
    EXPECT_EQ(result.err, c.message);
    EXPECT_EQ(result.out, "") << "nothing ran";
  }
}

// The line a recording prints says what its file holds, however the encoder stored the frames.
TEST_F(RecordFixture, ThePrintedFrameCountIsTheFiles) {
  struct Case {
    const char* file;
    double scale;
    int fps;
  };
  const std::string scenario = "present\nwait 1\ntap contact 2\nwait 1\n";
  // Cases where the file may hold fewer frames than were drawn. At scale 0.01 the 640x1136 screen
  // shrinks to about 6x11 pixels, where small movements can vanish; at 1000 a second a frame lasts
  // just 1 ms.
  for (const Case& c : {Case{"tiny.webp", 0.01, 30}, Case{"fast.webp", 0.5, 1000}, Case{"tiny.gif", 0.01, 30}}) {
    SCOPED_TRACE(c.file);
    sim::RunCommand::Options options;
    options.recordFile = folder_ / c.file;
    options.pictures.recordScale = c.scale;
    options.pictures.fps = c.fps;
    Run result = run(scenario, options);
    ASSERT_EQ(result.status, 0) << result.err;
    Animation animation = read(*options.recordFile);
    // The expected number comes from the decoded file and not from the scenario, so the test holds
    // however many frames were merged or left out.
    EXPECT_NE(result.out.find(" (" + std::to_string(animation.delays.size()) + " frames, "), std::string::npos)
        << result.out;
  }
}
