#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "foundation/Log.h"
#include "host/Host.h"
#include "host/SwitcherClasses.h"
#include "runtime/Runtime.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> logTexts() {
  std::vector<std::string> texts;
  for (const auto& line : foundation::Log::shared().lines()) texts.push_back(line.text);
  return texts;
}

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tapdeck-host-test-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "Library/MobileSubstrate/DynamicLibraries");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
};

TEST_F(HostTest, LoadsTheExtensionOfTheDeviceRootAndItsHookRuns) {
  // A library that does not load is reported on standard error and skipped; libraries load in name order.
  std::ofstream(root_ / "Library/MobileSubstrate/DynamicLibraries/Broken.dylib") << "not a library";
  std::ofstream(root_ / "Library/MobileSubstrate/DynamicLibraries/Empty.dylib");
  std::ofstream(root_ / "Library/MobileSubstrate/DynamicLibraries/notes.txt") << "not a .dylib";
  ::testing::internal::CaptureStderr();
  host::Host host({{root_, TAPDECK_TEST_EXTENSION_LAYER}, "iphone5"});
  std::string warnings = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(host.libraries().size(), 3u);
  for (std::size_t k : {0u, 1u}) {
    const host::LoadedLibrary& broken = host.libraries()[k];
    EXPECT_FALSE(broken.loaded);
    EXPECT_FALSE(broken.error.empty());
    std::string line = "warning: cannot load " + broken.path.filename().string() + ": " + broken.error + "\n";
    EXPECT_NE(warnings.find(line), std::string::npos) << warnings;
  }
  EXPECT_EQ(host.libraries()[0].path.filename(), "Broken.dylib");
  EXPECT_EQ(host.libraries()[1].path.filename(), "Empty.dylib");
  EXPECT_EQ(host.libraries()[2].path.filename(), "TestExtension.dylib");
  EXPECT_TRUE(host.libraries()[2].loaded) << host.libraries()[2].error;
  EXPECT_EQ(warnings.find("TestExtension"), std::string::npos) << warnings;

  host.start();
  host.present();
  EXPECT_EQ(logTexts(), (std::vector<std::string>{"test extension: loaded", "test extension: presented (animated)"}));
  EXPECT_TRUE(host.switcherController()->isPresented()) << "the host's own implementation ran first";

  // A second host in the same process: the library stays loaded, its initialiser does not run again,
  // and the hook keeps working.
  host::Host again({{root_, TAPDECK_TEST_EXTENSION_LAYER}, "iphone5"});
  again.start();
  again.present();
  EXPECT_EQ(logTexts(), std::vector<std::string>{"test extension: presented (animated)"});
}

// Libraries loaded ahead, as `tapdeck-sim test` does before it forks a process a scenario: the host of
// a forked process finds them loaded, and their initialisers (which install the hooks) run once. All
// of it in a child process, which keeps this one free of the library. The child's exit status says
// what failed: 2 the host did not find the library loaded, 3 the host's log is not the hook's one line
// (the initialiser's line shows it ran in the host's process; two lines, that the hook was installed
// twice), 4 the host's process did not end normally.
TEST_F(HostTest, LibrariesLoadedAheadRunTheirInitialiserOnce) {
  const host::HostOptions options{{root_, TAPDECK_TEST_EXTENSION_LAYER}, "iphone5"};
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    host::Host::prepareProcess(options);
    pid_t hostProcess = ::fork();
    if (hostProcess == 0) {
      host::Host host(options);
      if (host.libraries().size() != 1 || !host.libraries()[0].loaded) ::_exit(2);
      host.start();
      host.present();
      ::_exit(logTexts() == std::vector<std::string>{"test extension: presented (animated)"} ? 0 : 3);
    }
    int status = 0;
    if (hostProcess < 0 || ::waitpid(hostProcess, &status, 0) != hostProcess || !WIFEXITED(status)) ::_exit(4);
    ::_exit(WEXITSTATUS(status));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // A root with libraries of its own (copied for each device, so never the same file) leaves every
  // library to the host, which loads them all in their order.
  std::ofstream(root_ / "Library/MobileSubstrate/DynamicLibraries/Own.dylib") << "not a library";
  EXPECT_EQ(host::preloadExtensionLibraries(options.layers), 0u);
}

TEST_F(HostTest, PlaysTheSwitchersLifeThroughTheRuntime) {
  host::Host host({{root_}, "iphone4"});
  host.start();
  ASSERT_TRUE(host.container());
  EXPECT_EQ(host.container()->frame().y(), 100);
  EXPECT_EQ(host.window().bounds().size, (foundation::Size{320, 480}));
  // The card row and every card have the scrolling controller as delegate; the icon row lives in a variable.
  auto* scrolling = host.scrollingController().get();
  const rt::Ivar* ivar = rt::class_getInstanceVariable(rt::object_getClass(scrolling), "_scrollView");
  ASSERT_TRUE(ivar);
  EXPECT_EQ(rt::object_getIvarAtOffset(scrolling, rt::ivar_getOffset(ivar)), host.scrollingController()->scrollView());
  for (const auto& card : host.scrollingController()->cards()) EXPECT_EQ(card->delegate().get(), scrolling);
  EXPECT_STREQ(rt::class_getName(rt::object_getClass(host.scrollingController()->cards()[1].get())),
               "SBAppSliderItemScrollView");

  host.rotate(3);
  EXPECT_EQ(host.container()->frame().y(), 34);
  EXPECT_EQ(host.window().bounds().size, (foundation::Size{480, 320}));
  EXPECT_EQ(rt::msgSend<long>(host.switcherController().get(), rt::sel_registerName("_windowInterfaceOrientation")), 3);

  host.present();
  EXPECT_TRUE(host.switcherController()->isPresented());
  host.dismiss(host::Host::DismissOrder::CellFirst);
  EXPECT_FALSE(host.switcherController()->isPresented());

  auto first = host.switcherController();
  host.newRootViewController();
  EXPECT_NE(host.switcherController(), first);
  EXPECT_EQ(host.window().rootViewController(), host.switcherController());
  EXPECT_TRUE(host.container()->isDescendantOf(host.switcherController()->view().get()));
}

}  // namespace
