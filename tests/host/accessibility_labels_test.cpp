// What a screen reader finds in the host's own switcher: a button per app card and per app icon, named
// after the app.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/Host.h"
#include "ui/AccessibilityElements.h"

namespace fs = std::filesystem;

namespace {

// One element as a screen reader would meet it, reduced to what the cases compare.
struct Heard {
  std::string label;
  bool visible;

  // Lets whole lists be compared at once, so a wrong label, order or visibility, or a missing
  // element, fails the same check.
  friend bool operator==(const Heard&, const Heard&) = default;
};

// GoogleTest finds this by its name and argument type and uses it to print readable elements when
// the lists differ.
void PrintTo(const Heard& h, std::ostream* os) {
  *os << '"' << h.label << (h.visible ? "\" visible" : "\" invisible");
}

class HostAccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    root_ = fs::temp_directory_path() / ("tapdeck-host-accessibility-" + std::to_string(::getpid()));
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
};

TEST_F(HostAccessibilityTest, CardsAndIconsAreButtonsNamedAfterTheirApps) {
  struct Case {
    const char* what;
    int orientation;
    double cardOffset;
    std::vector<Heard> heard;  // the cards left to right, then the icons left to right
  };
  // Elements out of view are still listed, marked invisible, so a row has ten entries: five cards,
  // then five icons. Scrolling by 203.6 brings the Safari card into view while the icons stay as
  // they were.
  const Case cases[] = {
      {"portrait: the home card and part of the next show, one icon",
       1,
       0,
       {{"Home screen", true},
        {"Mail", true},
        {"Safari", false},
        {"Music", false},
        {"Notes", false},
        {"Home screen", true},
        {"Mail", false},
        {"Safari", false},
        {"Music", false},
        {"Notes", false}}},
      {"portrait, the cards scrolled on by one",
       1,
       203.6,
       {{"Home screen", true},
        {"Mail", true},
        {"Safari", true},
        {"Music", false},
        {"Notes", false},
        {"Home screen", true},
        {"Mail", false},
        {"Safari", false},
        {"Music", false},
        {"Notes", false}}},
      {"landscape: two cards and two icons",
       3,
       0,
       {{"Home screen", true},
        {"Mail", true},
        {"Safari", false},
        {"Music", false},
        {"Notes", false},
        {"Home screen", true},
        {"Mail", true},
        {"Safari", false},
        {"Music", false},
        {"Notes", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new host for each case keeps one case's rotation and scrolling from carrying over into the
    // next.
    host::Host host({{root_}, "iphone5"});
    host.start();
    host.rotate(c.orientation);
    host.scrollCards(c.cardOffset);
    std::vector<Heard> heard;
    for (const ui::AccessibilityElement& element : ui::accessibilityElements(host.window(), host.now())) {
      // The traits must equal the button trait exactly, so an element with any further trait fails
      // as well.
      EXPECT_EQ(element.traits, ui::kAccessibilityTraitButton) << element.label;
      heard.push_back({element.label, element.visible});
    }
    EXPECT_EQ(heard, c.heard);
  }
}

}  // namespace
