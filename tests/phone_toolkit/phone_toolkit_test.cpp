// The phone's toolkit and the stand-in's, case by case: each case's device is played through both, in
// the steps the host takes (load, root view controller, presentation, a card dragged, a tap that fans
// the options out, each option tapped, the tap that folds them, the removal timer, dismissal), and
// after each step the slider's tree, the URLs opened and the log lines must be the same. The phone's
// run must then have freed what it made, but for what the extension keeps on purpose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ObjcCompat.h"
#include "PhoneSwitcher.h"
#include "TreeDump.h"
#include "addressbook/AddressBookBuilder.h"
#include "foundation/DeviceRoot.h"
#include "foundation/Log.h"
#include "foundation/Random.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionProbe.h"
#include "host/Host.h"
#include "support/DeviceFixture.h"
#include "ui/Animator.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ImageEncoding.h"
#include "ui/Screen.h"

// GCC's Objective-C runtime keeps its tables of classes and methods for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libobjc.so\n"; }

namespace {

using foundation::Dictionary;
using foundation::Value;
using foundation::ValuePtr;

enum class Photo { Initials, Readable, Unreadable };

struct Case {
  std::string name;
  int favourites = 3;
  Photo photo = Photo::Initials;
  ValuePtr kind = Value::integer(0);  // nothing: the favourite has no EntryType
  std::vector<std::string> mailLabels = {"_$!<Work>!$_"};  // the first person's addresses, one a label
  std::optional<Dictionary> settings;  // nothing: no settings file
  int orientation = 1;
  bool active = true;  // whether the phone's toolkit reads the settings as on
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

Case with(std::string name, const std::function<void(Case&)>& change) {
  Case made;
  made.name = std::move(name);
  change(made);
  return made;
}

std::vector<Case> cases() {
  return {
      with("three_favourites", [](Case&) {}),
      with("no_favourites", [](Case& c) { c.favourites = 0; }),
      with("one_favourite", [](Case& c) { c.favourites = 1; }),
      with("fifty_favourites", [](Case& c) { c.favourites = 50; }),
      with("landscape", [](Case& c) { c.orientation = 3; }),
      with("photo", [](Case& c) { c.photo = Photo::Readable; }),
      with("unreadable_photo", [](Case& c) { c.photo = Photo::Unreadable; }),
      with("kind_facetime", [](Case& c) { c.kind = Value::integer(1); }),
      with("kind_facetime_audio", [](Case& c) { c.kind = Value::integer(2); }),
      with("kind_absent", [](Case& c) { c.kind = nullptr; }),
      with("kind_as_text", [](Case& c) { c.kind = Value::string("1"); }),
      with("no_mail", [](Case& c) { c.mailLabels = {}; }),
      with("two_mails", [](Case& c) { c.mailLabels = {"_$!<Work>!$_", "_$!<Home>!$_"}; }),
      // Sorted, "home" comes first; in the order of the phone's hash table, "work".
      with("two_mails_in_hash_order", [](Case& c) { c.mailLabels = {"work", "home"}; }),
      with("settings_off",
           [](Case& c) {
             c.settings = Dictionary{{"isActive", Value::boolean(false)}};
             c.active = false;
           }),
      with("settings_as_text",
           [](Case& c) {
             c.settings = Dictionary{{"isActive", Value::string("1")},     {"contactSize", Value::string("80")},
                                     {"labelSize", Value::string("12")},   {"labelColor", Value::string("2")},
                                     {"contactcolor", Value::string("3")}, {"contactAlpha", Value::string("0.7")}};
           }),
      // A text that starts with no number reads 0: the row stays off.
      with("active_as_the_text_yes",
           [](Case& c) {
             c.settings = Dictionary{{"isActive", Value::string("yes")}};
             c.active = false;
           }),
      with("size_after_a_no_break_space",
           [](Case& c) { c.settings = Dictionary{{"contactSize", Value::string("\u00A080")}}; }),
      with("size_after_a_line_break", [](Case& c) { c.settings = Dictionary{{"contactSize", Value::string("\n80")}}; }),
      with("out_of_range_sizes",
           [](Case& c) {
             c.settings = Dictionary{{"contactSize", Value::real(1000.5)}, {"labelSize", Value::integer(-5)},
                                     {"labelColor", Value::integer(7)},   {"contactcolor", Value::integer(99)},
                                     {"contactAlpha", Value::real(3.5)}};
           }),
  };
}

std::vector<std::uint8_t> png(int side, std::uint32_t argb) {
  auto image = ui::Image::fromPixels(side, side, std::vector<std::uint32_t>(static_cast<std::size_t>(side * side), argb), "test");
  return ui::encodePng(*image);
}

// The case's files: three people (the first with the photo and the mail addresses), and the
// favourites going round them.
void writeDevice(const Case& c, DeviceFixture& device) {
  addressbook::AddressBookBuilder book;
  std::int32_t anna = book.addPerson("anna", "berg");
  book.addPerson("björn", std::nullopt);
  book.addPerson(std::nullopt, "cruz");
  for (std::size_t i = 0; i < c.mailLabels.size(); ++i) {
    book.addEmail(anna, c.mailLabels[i], "anna" + std::to_string(i) + "@mail.example");
  }
  if (c.photo == Photo::Readable) book.setThumbnail(anna, png(4, 0xFF336699u));
  if (c.photo == Photo::Unreadable) book.setThumbnail(anna, {0x89, 'P', 'N', 'G', 1, 2, 3});
  device.writeAddressBook(book);
  foundation::Array favourites;
  for (int i = 0; i < c.favourites; ++i) {
    Dictionary entry{{"Value", Value::string("+1 (555) 010-" + std::to_string(1000 + i))},
                     {"ABUid", Value::integer(i % 3 + 1)}};
    if (c.kind) entry["EntryType"] = c.kind;
    favourites.push_back(Value::dictionary(entry));
  }
  device.writeFavourites(favourites);
  if (c.settings) device.writeSettings(*c.settings);
}

// One toolkit's switcher, as the steps see it.
struct Toolkit {
  std::function<void()> start;
  std::function<void()> present;
  std::function<void(double)> dragCard;
  std::function<void(const ui::View&)> tap;
  std::function<void()> dismiss;
  std::function<std::shared_ptr<ui::ScrollView>()> slider;
  ClassNameOf className;
};

struct Step {
  std::string name;
  std::string tree;
  std::vector<std::string> urls;
  std::vector<std::string> log;
};

struct Playthrough {
  std::vector<Step> steps;
  std::map<std::string, int> liveAfterStart, liveAfterDismissal, liveAfterSecondDismissal;
};

void advance(double seconds) { foundation::RunLoop::main().advance(seconds); }

std::shared_ptr<ui::Button> contactButton(const ui::ScrollView& slider, std::size_t k) {
  auto cells = slider.subviewList();
  if (k >= cells.size() || cells[k]->subviewList().empty()) return nullptr;
  return std::dynamic_pointer_cast<ui::Button>(cells[k]->subviewList().front());
}

std::vector<std::shared_ptr<ui::Button>> optionButtons(const ui::ScrollView& slider) {
  std::vector<std::shared_ptr<ui::Button>> options;
  for (const ui::ViewPtr& view : slider.subviewList()) {
    if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) options.push_back(button);
  }
  return options;
}

// Plays the steps; `counted` (the phone's run) also counts the objects alive.
Playthrough play(const Toolkit& toolkit, bool counted) {
  Playthrough run;
  auto record = [&](std::string name) {
    if (counted) objc_compat::drainAutoreleased();
    auto slider = toolkit.slider();
    std::vector<std::string> log;
    for (const foundation::LogLine& line : foundation::Log::shared().lines()) log.push_back(line.text);
    run.steps.push_back({std::move(name), dumpTree(slider.get(), toolkit.className),
                         ui::Application::shared().openedURLs(), std::move(log)});
  };
  auto live = [&] {
    objc_compat::drainAutoreleased();
    return objc_compat::liveObjects();
  };
  record("load");
  toolkit.start();
  record("root view controller");
  if (counted) run.liveAfterStart = live();
  toolkit.present();
  advance(0.5);
  record("presented");
  toolkit.dragCard(14);
  record("card dragged to 14");
  toolkit.dragCard(0);
  record("card back at 0");
  if (auto button = contactButton(*toolkit.slider(), 0)) {
    toolkit.tap(*button);
    advance(1);
    record("first contact tapped: options fanned out");
    for (const auto& option : optionButtons(*toolkit.slider())) {
      toolkit.tap(*option);
      record("option tapped");
    }
    toolkit.tap(*button);
    record("first contact tapped again: options folded");
    advance(0.2);
    record("removal timer fired");
  }
  toolkit.dismiss();
  advance(0.5);
  record("dismissed");
  if (counted) run.liveAfterDismissal = live();
  toolkit.present();
  advance(0.5);
  toolkit.dismiss();
  advance(0.5);
  record("presented and dismissed again");
  if (counted) run.liveAfterSecondDismissal = live();
  return run;
}

// What differs between two counts of objects: class, and how many more (or fewer) the second has.
std::map<std::string, int> difference(const std::map<std::string, int>& before, const std::map<std::string, int>& after) {
  std::map<std::string, int> change;
  for (const auto& [name, count] : after) change[name] += count;
  for (const auto& [name, count] : before) change[name] -= count;
  std::erase_if(change, [](const auto& entry) { return entry.second == 0; });
  return change;
}

std::string describe(const std::map<std::string, int>& counts) {
  std::ostringstream out;
  for (const auto& [name, count] : counts) out << name << " " << count << "; ";
  return out.str();
}

// The first line where two dumps part, with the line before it.
std::string firstDifference(const std::string& standin, const std::string& phone) {
  std::istringstream a(standin), b(phone);
  std::string lineA, lineB, before;
  for (int number = 1;; ++number) {
    bool moreA = static_cast<bool>(std::getline(a, lineA));
    bool moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) return "";
    if (!moreA) lineA = "(end)";
    if (!moreB) lineB = "(end)";
    if (lineA != lineB) {
      return "line " + std::to_string(number) + " after \"" + before + "\"\n  stand-in: " + lineA + "\n  phone:    " + lineB;
    }
    before = lineA;
  }
}

// The platform's device as a new host finds it, for the phone's run (the stand-in's host does the same).
void freshDevice(const DeviceFixture& device) {
  foundation::RunLoop::main().reset();
  ui::Animator::shared().reset();
  foundation::Log::shared().clear();
  ui::Application::shared().clearOpenedURLs();
  ui::Screen::main().setDevice(*ui::Screen::deviceNamed("iphone5"));
  foundation::DeviceRoot::shared().setLayers({device.root(), TAPDECK_DEVICE_LAYER});
  foundation::seedRandom(1);
}

Playthrough playPhone(const Case& c, const DeviceFixture& device) {
  phone::loadToolkit(TAPDECK_PHONE_TOOLKIT);
  freshDevice(device);
  phone::Switcher switcher(c.orientation);
  Toolkit toolkit{[&] { switcher.start(); },
                  [&] { switcher.present(); },
                  [&](double offset) { switcher.dragCard(offset); },
                  [](const ui::View& button) { phone::tap(button); },
                  [&] { switcher.dismiss(); },
                  [&] { return switcher.slider(); },
                  [](const ui::View& view) { return phone::className(view); }};
  return play(toolkit, true);
}

Playthrough playStandin(const Case& c, const DeviceFixture& device) {
  host::Host host(host::HostOptions{{device.root(), TAPDECK_DEVICE_LAYER}, "iphone5"});
  foundation::seedRandom(1);
  host.rotate(c.orientation);
  Toolkit toolkit{[&] { host.start(); },
                  [&] { host.present(); },
                  [&](double offset) { host.dragCard(offset); },
                  [](const ui::View& button) {
                    const_cast<ui::Control&>(dynamic_cast<const ui::Control&>(button))
                        .sendActionsForControlEvents(ui::kControlEventTouchUpInside);
                  },
                  [&] { host.dismiss(); },
                  [&] { return host.isStarted() ? probe::slider(host) : nullptr; },
                  [](const ui::View& view) { return std::string(probe::className(&view)); }};
  return play(toolkit, false);
}

class BothToolkits : public testing::TestWithParam<Case> {};

TEST_P(BothToolkits, GiveTheSameSliderUrlsAndLogLines) {
  const Case& c = GetParam();
  DeviceFixture device;
  writeDevice(c, device);
  Playthrough phoneRun = playPhone(c, device);
  Playthrough standinRun = playStandin(c, device);
  EXPECT_TRUE(objc_compat::waitingModuleNames().empty()) << "classes never loaded";

  ASSERT_EQ(phoneRun.steps.size(), standinRun.steps.size());
  for (std::size_t i = 0; i < phoneRun.steps.size(); ++i) {
    const Step& phoneStep = phoneRun.steps[i];
    const Step& standinStep = standinRun.steps[i];
    SCOPED_TRACE("after the step \"" + standinStep.name + "\"");
    EXPECT_EQ(phoneStep.name, standinStep.name);
    EXPECT_EQ(phoneStep.tree, standinStep.tree) << firstDifference(standinStep.tree, phoneStep.tree);
    EXPECT_EQ(phoneStep.urls, standinStep.urls);
    EXPECT_EQ(phoneStep.log, standinStep.log);
    // The steps after a difference follow from it.
    if (phoneStep.tree != standinStep.tree || phoneStep.urls != standinStep.urls || phoneStep.log != standinStep.log) break;
  }
}

// What the extension keeps after a dismissal, beyond what it holds from the root view controller on
// (the slider and the captured host objects in its statics): the slider's timer field, and the
// current contact of the last fan-out, a ContactButton with its layer and mask layer, the mask image
// and the photo, and its record: the number, the kind (a number, or a string), and the mail dictionary
// with a label and an address string a mail.
std::map<std::string, int> keptAfterDismissal(const Case& c) {
  if (c.favourites == 0 || !c.active) return {};
  std::map<std::string, int> kept{{"NSTimer", 1},       {"ContactButton", 1},       {"CALayer", 2},
                                  {"UIImage", 1},       {"NSMutableDictionary", 1}, {"StandInString", 1}};
  if (c.photo == Photo::Readable) ++kept["UIImage"];
  if (c.kind && c.kind->isString()) ++kept["StandInString"];
  if (c.kind && c.kind->isNumber()) ++kept["NSNumber"];
  kept["StandInString"] += 2 * static_cast<int>(c.mailLabels.size());
  return kept;
}

// After dismissal and the removal timer, the phone's toolkit has freed every object it made but what
// the extension keeps on purpose (above); a second presentation and dismissal leaves the same count.
TEST_P(BothToolkits, PhoneToolkitFreesAllButWhatItKeeps) {
  const Case& c = GetParam();
  DeviceFixture device;
  writeDevice(c, device);
  Playthrough phoneRun = playPhone(c, device);
  std::map<std::string, int> kept = difference(phoneRun.liveAfterStart, phoneRun.liveAfterDismissal);
  EXPECT_EQ(kept, keptAfterDismissal(c)) << "alive beyond the root view controller's: " << describe(kept);
  EXPECT_EQ(phoneRun.liveAfterSecondDismissal, phoneRun.liveAfterDismissal)
      << describe(difference(phoneRun.liveAfterDismissal, phoneRun.liveAfterSecondDismissal));
}

INSTANTIATE_TEST_SUITE_P(Cases, BothToolkits, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& param) { return param.param.name; });

}  // namespace
