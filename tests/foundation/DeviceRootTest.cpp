/*
 * Checks how device paths map to host files through a stack of layer folders, where the first
 * layer holding a file wins. The fixture builds two layers and a folder outside both in a
 * temporary place, then installs the layers in the shared DeviceRoot. The tests read through that
 * object and compare contents, so a wrong layer or an escaped link shows up as wrong text. Because
 * the layers are process-wide state, the previous ones are put back after each test.
 */
#include "foundation/DeviceRoot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace foundation {
namespace {

namespace fs = std::filesystem;

// Two layers: the upper with links of every kind, the lower with files the upper lacks.
class DeviceRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tapdeck-deviceroot-XXXXXX";
    // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
    // array.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    top_ = pattern;
    upper_ = top_ / "upper";
    lower_ = top_ / "lower";
    for (const fs::path& folder : {upper_ / "Library", lower_ / "Library", top_ / "outside"}) fs::create_directories(folder);
    std::ofstream(upper_ / "Library/file.txt") << "upper";
    std::ofstream(lower_ / "Library/file.txt") << "lower";
    std::ofstream(lower_ / "Library/only-below.txt") << "lower";
    std::ofstream(top_ / "outside/secret.txt") << "outside";
    // A relative link is followed from the folder that holds it: "file.txt" stays in Library,
    // while two steps up from upper/Library reach top_ and leave the layer. The absolute links
    // hold full host paths, and only the first of them points back into the layer.
    fs::create_symlink("file.txt", upper_ / "Library/relative-inside");
    fs::create_symlink("../../outside/secret.txt", upper_ / "Library/relative-out");
    fs::create_symlink(upper_ / "Library/file.txt", upper_ / "Library/absolute-inside");
    fs::create_symlink(top_ / "outside/secret.txt", upper_ / "Library/absolute-out");
    fs::create_symlink(top_ / "outside", upper_ / "Library/folder-out");
    std::ofstream(upper_ / "Library/empty.txt");
    ASSERT_EQ(::mkfifo((upper_ / "Library/pipe").c_str(), 0600), 0);
    saved_ = DeviceRoot::shared().layers();
    DeviceRoot::shared().setLayers({upper_, lower_});
  }
  void TearDown() override {
    DeviceRoot::shared().setLayers(saved_);
    // The error_code form does not throw, so a failed clean-up cannot fail the test.
    std::error_code ec;
    fs::remove_all(top_, ec);
  }

  fs::path top_, upper_, lower_;
  std::vector<fs::path> saved_;
};

TEST_F(DeviceRootTest, FindsFilesInLayerOrderAndRefusesPathsThatLeaveTheirLayer) {
  struct Case {
    const char* devicePath;
    const char* contents;  // nullptr: nothing found
  };
  // Where both layers have the file, "upper" must win. The path through x is found although no
  // such folder exists. Paths without a leading slash, the empty one included, find nothing.
  const Case cases[] = {
      {"/Library/file.txt", "upper"},
      {"/Library/./x/../file.txt", "upper"},
      {"/Library/only-below.txt", "lower"},
      {"/Library/relative-inside", "upper"},
      {"/Library/absolute-inside", "upper"},
      {"/Library/missing.txt", nullptr},
      {"/Library/relative-out", nullptr},
      {"/Library/absolute-out", nullptr},
      {"/Library/folder-out/secret.txt", nullptr},
      {"/../outside/secret.txt", nullptr},
      {"/Library/../../outside/secret.txt", nullptr},
      {"Library/file.txt", nullptr},
      {"", nullptr},
      {"/Library/empty.txt", ""},
      {"/Library", nullptr},       // a folder
      {"/Library/pipe", nullptr},  // read from, it would wait for a writer forever
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.devicePath);
    auto bytes = DeviceRoot::shared().readFile(c.devicePath, 1024);
    // This tests the pointer, not the text: an expected "" still requires a successful read of
    // zero bytes.
    if (!c.contents) {
      EXPECT_FALSE(bytes);
      continue;
    }
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.contents);
  }
}

TEST_F(DeviceRootTest, RefusesFilesLargerThanAsked) {
  // Both copies of the file are five bytes long. The limit is inclusive, and a larger file is
  // refused, not cut short.
  EXPECT_TRUE(DeviceRoot::shared().readFile("/Library/file.txt", 5));
  EXPECT_FALSE(DeviceRoot::shared().readFile("/Library/file.txt", 4));
}

TEST_F(DeviceRootTest, SeesFilesMadeAfterTheLayersWereSet) {
  EXPECT_FALSE(DeviceRoot::shared().resolve("/Library/new.txt"));
  std::ofstream(lower_ / "Library/new.txt") << "new";
  EXPECT_TRUE(DeviceRoot::shared().resolve("/Library/new.txt"));
  // With the whole upper folder gone, the same path must fall through to the lower layer, so
  // layers are consulted at each call.
  fs::remove_all(upper_);
  auto bytes = DeviceRoot::shared().readFile("/Library/file.txt", 1024);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "lower");
}

}  // namespace
}  // namespace foundation
