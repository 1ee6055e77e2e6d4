// The extension's classes reached as the host's tools and the buttons reach them, through the run-time's
// message send: each class answers the selectors the phone's class answers, each doing its work.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "foundation/Value.h"
#include "runtime/Runtime.h"
#include "toolkit/standin/ContactButton.h"
#include "toolkit/standin/ContactView.h"
#include "toolkit/standin/TapdeckView.h"
#include "ui/Animator.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/Screen.h"

using foundation::Value;
using foundation::ValuePtr;

namespace {

rt::SEL sel(const char* name) { return rt::sel_registerName(name); }

// The selectors of each class the phone's toolkit implements, read from its Objective-C++ sources.
std::map<std::string, std::set<std::string>> phoneSelectors() {
  std::map<std::string, std::set<std::string>> classes;
  const std::regex implementation(R"(^@implementation (\w+))");
  // Matches only a method whose line starts with the sign and has its opening brace on the same
  // line; a signature spread over several lines is not collected. Group 1 is the first word of the
  // selector, group 2 the text between it and the last brace.
  const std::regex method(R"(^[-+] \([^)]*\)(\w+)(.*)\{)");
  const std::regex keyword(R"((\w+):\s*\([^)]*\)\s*\w+)");
  // Looks at this one directory, not below it, and throws if it does not exist. The order in which
  // files come does not matter, since the map and sets sort what they hold.
  for (const auto& entry : std::filesystem::directory_iterator(TAPDECK_EXTENSION_DIR "/toolkit/uikit")) {
    if (entry.path().extension() != ".mm") continue;
    std::ifstream file(entry.path());
    std::string line;
    std::string current;
    std::smatch match;
    while (std::getline(file, line)) {
      // Only the class name is captured, so a category or a second file for the same class adds to
      // the same set.
      if (std::regex_search(line, match, implementation)) current = match[1];
      if (line == "@end") current.clear();
      // A successful search leaves match pointing into line, so its parts must be used or copied
      // before the next getline overwrites the text.
      if (current.empty() || !std::regex_search(line, match, method)) continue;
      std::string rest = match[2];
      // No colon after the name means a method without arguments, whose selector is the bare name.
      if (rest.empty() || rest[0] != ':') {
        classes[current].insert(match[1]);
        continue;
      }
      // The first keyword's name is before the match's rest; each further one is "name:(type)argument".
      std::string selector = std::string(match[1]) + ":";
      // Drops the first argument's type, leaving its name and the further keywords. For "-
      // (void)mask:(View *)view with:(Image *)image {" the selector starts as "mask:", what is
      // left is "view with:(Image *)image ", and the loop appends "with:" to give "mask:with:".
      std::string after = rest.substr(rest.find(')') + 1);
      for (std::sregex_iterator k(after.begin(), after.end(), keyword), end; k != end; ++k) selector += (*k)[1].str() + ":";
      classes[current].insert(selector);
    }
  }
  return classes;
}

// The check runs one way: the classes here may answer more than the phone's, but not less. Each
// staticClass is called before the lookups by name, so they do not depend on another test having
// used the classes first.
TEST(ClassSelectors, EachClassAnswersWhatThePhonesClassAnswers) {
  tk::standin::TapdeckView::staticClass();
  tk::standin::ContactButton::staticClass();
  tk::standin::ContactView::staticClass();
  const auto classes = phoneSelectors();
  // These counts keep the loop below from passing on too little: a selector the patterns fail to
  // read would otherwise just go unchecked. A method added to or removed from the phone's slider
  // means changing the 20.
  ASSERT_EQ(classes.size(), 3u);
  // The phone's slider answers its twenty: its shell, row, options, actions and fields.
  EXPECT_EQ(classes.at("TapdeckView").size(), 20u);
  for (const auto& [name, selectors] : classes) {
    rt::Class* cls = rt::objc_getClass(name.c_str());
    ASSERT_TRUE(cls) << name;
    for (const std::string& selector : selectors) {
      EXPECT_TRUE(rt::class_respondsToSelector(cls, sel(selector.c_str()))) << name << " " << selector;
    }
  }
}

// A slider made as the class makes one: a new object sent initSliderWithFrame:.
class SliderMessages : public testing::Test {
 protected:
  // The animator is shared by the whole process, so it is reset after each test, even one that
  // stopped at a failed ASSERT, to keep its state out of the next.
  void TearDown() override { ui::Animator::shared().reset(); }

  // Makes the object first and then initialises it by message. The template arguments of msgSend
  // give the return type and then each argument's type, so they have to agree with the method. The
  // pointer answered is only compared; made is what owns the slider.
  std::shared_ptr<tk::standin::TapdeckView> newSlider() {
    auto made = rt::make<tk::standin::TapdeckView>();
    rt::Object* answered = rt::msgSend<rt::Object*, foundation::Rect>(made.get(), sel("initSliderWithFrame:"), foundation::Rect(0, -120, 320, 120));
    EXPECT_EQ(answered, made.get()) << "initSliderWithFrame: answers its receiver";
    return made;
  }

  // A contact of the row: a ContactButton in a ContactView at index 0 of the slider.
  std::shared_ptr<tk::standin::ContactButton> addContact(tk::standin::TapdeckView& slider, const char* number) {
    auto cell = rt::make<tk::standin::ContactView>(foundation::Rect(0, 0, 65, 65));
    auto button = rt::make<tk::standin::ContactButton>(foundation::Rect(0, 0, 60, 60));
    button->setPhoneNumber(Value::string(number));
    cell->addSubview(button);
    slider.addSubview(cell);
    return button;
  }
};

TEST_F(SliderMessages, InitSliderWithFrameInitialisesTheReceiver) {
  auto slider = newSlider();
  EXPECT_EQ(slider->frame(), foundation::Rect(0, -120, 320, 120));
  EXPECT_FALSE(slider->showsHorizontalScrollIndicator());
  EXPECT_TRUE(slider->contactsMoved().empty());
  EXPECT_TRUE(slider->contactOptionButtons().empty());
  EXPECT_FALSE(slider->contactParent());
}

// The offset is moved to 30 first so that its return to 0 can be seen. Hiding is given the same 53
// as showing, yet the centre goes to -80: the position counts only when showing.
TEST_F(SliderMessages, RemoveAllContactsAndSetSliderVisible) {
  auto slider = newSlider();
  addContact(*slider, "1");
  slider->setContentOffset({30, 0});
  rt::msgSend<void>(slider.get(), sel("removeAllContacts"));
  EXPECT_TRUE(slider->subviews().empty());
  EXPECT_EQ(slider->contentOffset(), foundation::Point(0, 0));

  rt::msgSend<void, bool, float>(slider.get(), sel("setSliderVisible:withPosition:"), true, 53.0f);
  EXPECT_EQ(slider->center().y, 53);
  rt::msgSend<void, bool, float>(slider.get(), sel("setSliderVisible:withPosition:"), false, 53.0f);
  EXPECT_EQ(slider->center().y, -80);
}

// The settings are passed as a dictionary value, although the selector speaks of a file. The row
// ends up hidden; its -80 is the centre hiding gives, not the contactSize of 80 negated.
TEST_F(SliderMessages, AddContactsKeepsTheOrientationAndSizesTheRow) {
  auto slider = newSlider();
  rt::msgSend<void, std::int32_t, ValuePtr>(slider.get(), sel("addContactsToSliderWithOrientation:andConfigFile:"), 3,
                                            Value::dictionary({{"contactSize", Value::integer(80)}}));
  EXPECT_EQ(rt::msgSend<std::int32_t>(slider.get(), sel("actualOrientation")), 3);
  EXPECT_EQ(slider->frame().width(), ui::Screen::main().bounds().height());  // landscape: the screen's long side
  EXPECT_EQ(slider->center().y, -80);
}

// The mask's frame is in the view's own coordinates, so a view at (10, 10) gets a mask at (0, 0)
// of the same 60 by 40. The animated centre and alpha are read straight after the call, so they
// must hold their final values without the run loop turning.
TEST_F(SliderMessages, MaskAndAnimateViewWorkOnTheViewGiven) {
  auto slider = newSlider();
  auto view = rt::make<ui::View>(foundation::Rect(10, 10, 60, 40));
  ui::ImagePtr image = ui::Image::fromPixels(1, 1, {0xFFFFFFFFu}, "mask");
  rt::msgSend<void, rt::Object*, ui::ImagePtr>(slider.get(), sel("mask:with:"), view.get(), image);
  ASSERT_TRUE(view->layerIfAny() && view->layerIfAny()->mask());
  EXPECT_EQ(view->layerIfAny()->mask()->contents(), image);
  EXPECT_EQ(view->layerIfAny()->mask()->frame(), foundation::Rect(0, 0, 60, 40));

  rt::msgSend<void, rt::Object*, foundation::Point, std::int32_t>(slider.get(), sel("animateView:ToPoint:WithAlpha:"), view.get(),
                                                      foundation::Point(100, 5), 0);
  EXPECT_EQ(view->center(), foundation::Point(100, 5));
  EXPECT_EQ(view->alpha(), 0);
}

// The order matters: adjustPhoneNumber takes no argument and works on the contact that expanding
// made the contactParent. It drops spaces and hyphens but keeps the plus sign.
TEST_F(SliderMessages, ExpandCompressAndAdjustPhoneNumberActOnTheContactGiven) {
  auto slider = newSlider();
  auto button = addContact(*slider, "+1 555-01 23");
  rt::msgSend<void, rt::Object*>(slider.get(), sel("expandOptionForContact:"), button.get());
  EXPECT_EQ(slider->contactParent(), button);
  EXPECT_EQ(slider->contactOptionButtons().size(), 2u);  // call and message: no mail

  ValuePtr number = rt::msgSend<ValuePtr>(slider.get(), sel("adjustPhoneNumber"));
  ASSERT_TRUE(number && number->asString());
  EXPECT_EQ(*number->asString(), "+15550123");

  // Turned off by hand so that finding it on afterwards proves that compressing turned it on.
  slider->setScrollEnabled(false);
  rt::msgSend<void, rt::Object*>(slider.get(), sel("compressOptionsForContact:"), button.get());
  EXPECT_TRUE(slider->animationTimer());
  EXPECT_TRUE(slider->isScrollEnabled());
}

TEST(ContactMessages, SettersKeepTheVeryValueTheGettersAnswer) {
  auto button = rt::make<tk::standin::ContactButton>(foundation::Rect(0, 0, 60, 60));
  for (const auto& [setter, getter] : {std::pair{"setPhoneNumber:", "getPhoneNumber"},
                                       std::pair{"setKindOfCall:", "getKindOfCall"},
                                       std::pair{"setMailAdress:", "getMailAdress"}}) {
    // The setter's name serves as the value, so each round stores a different text and a getter
    // that answers another property is caught.
    ValuePtr value = Value::string(setter);
    rt::msgSend<void, ValuePtr>(button.get(), sel(setter), value);
    EXPECT_EQ(rt::msgSend<ValuePtr>(button.get(), sel(getter)), value) << setter;
  }
  auto cell = rt::make<tk::standin::ContactView>(foundation::Rect(0, 0, 65, 65));
  // The position is set and read under unlike names: setPosition: stores what getOldPosition
  // answers.
  rt::msgSend<void, foundation::Point>(cell.get(), sel("setPosition:"), foundation::Point(32.5, -7));
  EXPECT_EQ(rt::msgSend<foundation::Point>(cell.get(), sel("getOldPosition")), foundation::Point(32.5, -7));
}

}  // namespace
