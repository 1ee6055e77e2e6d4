#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/MachOFixture.h"
#include "support/ShellCommand.h"

namespace {

namespace fs = std::filesystem;

ShellOutcome codesign(const std::string& arguments) {
  return runShell(TAPDECK_CODESIGN_EXECUTABLE " " + arguments);
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class CodesignCommand : public ::testing::Test {
 protected:
  CodesignCommand() {
    static std::atomic<int> counter{0};
    folder_ = fs::temp_directory_path() /
              ("tapdeck-codesign-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(folder_);
  }
  ~CodesignCommand() override {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  fs::path folder_;
};

TEST_F(CodesignCommand, SignsInPlaceKeepingTheFilesMode) {
  const fs::path file = folder_ / "Tapdeck.dylib";
  const std::vector<std::uint8_t> bytes = codesign_test::MachOFixture{}.bytes();
  write(file, std::string(bytes.begin(), bytes.end()));
  fs::permissions(file, fs::perms(0750));
  ShellOutcome outcome = codesign("--identifier com.orlendt.tapdeck '" + file.string() + "'");
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_THAT(outcome.output, testing::HasSubstr("as com.orlendt.tapdeck: 4 pages"));
  EXPECT_GT(fs::file_size(file), bytes.size());
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0750));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(CodesignCommand, RefusesNamingTheFileAndLeavesItAsItWas) {
  std::string fat(4096, '\0');
  fat.replace(0, 4, "\xca\xfe\xba\xbe");
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } refusals[] = {
      {"notes.txt", "not a library\n", "notes.txt: not a Mach-O file"},
      {"Fat.dylib", fat, "Fat.dylib: a universal (fat) file"},
  };
  for (const auto& refusal : refusals) {
    const fs::path file = folder_ / refusal.name;
    write(file, refusal.bytes);
    ShellOutcome outcome = codesign("'" + file.string() + "'");
    EXPECT_EQ(outcome.status, 1) << refusal.name;
    EXPECT_THAT(outcome.output, testing::HasSubstr("tapdeck-codesign: " + file.string())) << refusal.name;
    EXPECT_THAT(outcome.output, testing::HasSubstr(refusal.reason)) << refusal.name;
    EXPECT_EQ(contents(file), refusal.bytes) << refusal.name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
  ShellOutcome missing = codesign("'" + (folder_ / "absent.dylib").string() + "'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_THAT(missing.output, testing::HasSubstr("absent.dylib: cannot read: No such file or directory"));
  EXPECT_EQ(codesign("").status, 2);
}

}  // namespace
