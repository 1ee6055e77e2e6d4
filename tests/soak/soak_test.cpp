// Random events through the host with the extension loaded, checking the invariants after each one.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <regex>
#include <string_view>

#include "addressbook/AddressBookBuilder.h"
#include "foundation/DevicePaths.h"
#include "foundation/Log.h"
#include "host/ExtensionProbe.h"
#include "support/DeviceFixture.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/ImageEncoding.h"

namespace {

using foundation::Value;

// A null name becomes an empty string, because building a std::string from a null pointer is
// undefined; comparisons with it then do not match.
std::string className(const ui::View* view) {
  const char* name = rt::class_getName(rt::object_getClass(view));
  return name ? name : "";
}

// SetUp fills the device root before a host exists, the test body then sets host_, and
// checkInvariants may run from there on, since it dereferences host_. The two counters carry how
// far the URLs and log lines have been checked from one call to the next.
class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    addressbook::AddressBookBuilder book;
    std::vector<std::uint32_t> pixels(32 * 32, 0xFF3070C0u);
    auto photo = ui::encodePng(*ui::Image::fromPixels(32, 32, pixels, "data"));
    for (int i = 0; i < 6; ++i) {
      // The six people differ in what they lack: number 3 has no first name and 4 no last name; 0,
      // 2 and 4 have an email, 2 a second one without a label, and 0 and 3 a picture.
      auto id = book.addPerson(i == 3 ? std::nullopt : std::optional<std::string>("Név" + std::to_string(i)),
                               i == 4 ? std::nullopt : std::optional<std::string>("Last"));
      if (i % 2 == 0) book.addEmail(id, "_$!<Home>!$_", "p" + std::to_string(i) + "@example.com");
      if (i == 2) book.addEmail(id, std::nullopt, "nolabel@example.com");
      if (i % 3 == 0) book.setThumbnail(id, photo);
    }
    ASSERT_TRUE(book.write(device_.root()));
    foundation::Array favourites;
    for (int i = 0; i < 14; ++i) {
      // ABUid runs over eight values, 0 to 7, for six people, so some favourites name nobody in
      // the book. Entries 3, 7 and 11 carry the type as a string, and entry 5 is replaced by a
      // value that is no dictionary.
      foundation::Dictionary entry{{"Value", Value::string("+1 555-01" + std::to_string(10 + i))},
                                   {"EntryType", i % 4 == 3 ? Value::string("2") : Value::integer(i % 3)},
                                   {"ABUid", Value::integer(i % 8)}};
      favourites.push_back(i == 5 ? Value::string("not a dictionary") : Value::dictionary(entry));
    }
    device_.writeFavourites(favourites);
  }

  void randomSettings(std::mt19937& random) {
    // One call in four removes the file, one in four leaves bytes that are no property list, and
    // the other half write a dictionary with values of mixed types and signs.
    switch (random() % 4) {
      case 0:
        device_.removeSettings();
        return;
      case 1: {
        std::ofstream(device_.hostPath(foundation::kTapdeckSettingsPath), std::ios::binary)
            << "\x01\x02 garbage <plist";
        return;
      }
      default:
        break;
    }
    const std::vector<foundation::ValuePtr> sizes = {Value::real(80.6), Value::integer(0), Value::integer(1),
                                                     Value::integer(-40), Value::string("abc"), Value::real(1e12),
                                                     Value::integer(65)};
    foundation::Dictionary settings{{"isActive", Value::boolean(random() % 5 != 0)},
                                    {"contactSize", sizes[random() % sizes.size()]},
                                    {"contactcolor", Value::integer(static_cast<int>(random() % 30) - 3)},
                                    {"labelColor", Value::integer(static_cast<int>(random() % 5))},
                                    {"labelSize", Value::real(static_cast<double>(random() % 40) - 5)},
                                    {"contactAlpha", Value::string("0.7")}};
    device_.writeSettings(settings);
  }

  void checkInvariants(const std::string& event) {
    auto slider = probe::slider(*host_);
    ASSERT_TRUE(slider) << event;
    for (const ui::ViewPtr& view : slider->subviews()) {
      if (className(view.get()) != "ContactView") continue;
      const auto& parts = view->subviewList();
      ASSERT_EQ(parts.size(), 2u) << event;
      EXPECT_EQ(className(parts[0].get()), "ContactButton") << event;
      EXPECT_EQ(className(parts[1].get()), "UILabel") << event;
    }
    for (const auto& button : probe::contactOptionButtons(slider.get())) {
      ASSERT_EQ(className(button.get()), "UIButton") << event;
    }
    static const std::regex urlForm("^(facetime|facetime-audio|tel|sms|mailto)://.*");
    const auto& urls = ui::Application::shared().openedURLs();
    // Starts where the last call stopped, so a URL that passed is not matched again and the cost
    // of a step does not grow with the run; this relies on the list being appended to and not
    // cleared.
    for (; urlsChecked_ < urls.size(); ++urlsChecked_) {
      ASSERT_TRUE(std::regex_match(urls[urlsChecked_], urlForm)) << urls[urlsChecked_] << " after " << event;
    }
    const auto& lines = foundation::Log::shared().lines();
    for (; linesChecked_ < lines.size(); ++linesChecked_) {
      const std::string& text = lines[linesChecked_].text;
      ASSERT_TRUE(text == "[-] Tapdeck : TapdeckView added." || text == "[-] Tapdeck : Items removed.") << text;
    }
  }

  std::size_t urlsChecked_ = 0;
  std::size_t linesChecked_ = 0;

  DeviceFixture device_;
  host::Host* host_ = nullptr;
};

TEST_F(Soak, TwentyThousandRandomEventsKeepTheInvariants) {
  foundation::Log::shared().setEcho(false);
  host_ = &device_.startHost();
  // A fixed seed repeats the same sequence of events with the same standard library, so a failure
  // at a given step can be reached again.
  std::mt19937 random(20261216);
  std::uniform_real_distribution<double> unit(0, 1);
  // Weights of the events below, so that open fan-outs are reached and used often.
  std::discrete_distribution<int> pick({2, 1, 1, 4, 4, 1, 1, 1, 5, 1, 1, 1});
  for (int step = 0; step < 20000; ++step) {
    std::string event;
    auto slider = probe::slider(*host_);
    // The weights add up to 23: presenting has 2 in 23, the two dismiss cases together also 2, and
    // waiting 5, about 4350 of the 20000 steps. Index 11 falls to the default case.
    switch (pick(random)) {
      case 0:
        event = "present";
        host_->present();
        break;
      case 1:
      case 2: {
        bool cellFirst = random() % 2;
        event = cellFirst ? "dismiss cell-first" : "dismiss";
        host_->dismiss(cellFirst ? host::Host::DismissOrder::CellFirst : host::Host::DismissOrder::ControllerFirst);
        ASSERT_TRUE(probe::slider(*host_)->subviews().empty()) << "after " << event << " at step " << step;
        break;
      }
      case 3: {
        event = "tap contact";
        auto views = slider->subviews();
        if (views.empty()) break;
        auto cell = views[random() % views.size()];
        if (cell->subviewList().empty()) break;
        host_->tap(probe::windowCenter(*cell->subviewList().front()));
        break;
      }
      case 4: {
        event = "tap option";
        auto options = probe::contactOptionButtons(slider.get());
        if (options.empty()) break;
        host_->tap(probe::windowCenter(*options[random() % options.size()]));
        break;
      }
      case 5: {
        auto bounds = host_->window().bounds();
        foundation::Point point{unit(random) * bounds.width(), unit(random) * bounds.height()};
        event = "tap point";
        host_->tap(point);
        break;
      }
      case 6:
        event = "scroll row";
        slider->userScrollTo({unit(random) * 900 - 100, 0});
        break;
      case 7:
        event = "drag card";
        host_->dragCard(unit(random) * 200 - 50);
        break;
      case 8:
        event = "wait";
        // About a third of the waits stay below 0.2, so that some events follow closely on the one
        // before; the rest go up to 2.
        host_->advance(random() % 3 == 0 ? unit(random) * 0.2 : unit(random) * 2);
        break;
      case 9:
        event = "rotate";
        host_->rotate(static_cast<int>(random() % 4) + 1);
        break;
      case 10:
        event = "settings";
        randomSettings(random);
        break;
      default:
        // Weight 1 in 23 and then one in ten: a new root comes about 87 times in the run.
        if (random() % 10 == 0) {
          event = "new root";
          host_->newRootViewController();
        } else {
          event = "scroll cards";
          host_->scrollCards(unit(random) * 300);
        }
        break;
    }
    checkInvariants(event + " at step " + std::to_string(step));
    // An ASSERT inside checkInvariants returns from that function alone, so the loop has to stop
    // itself here, before later steps bury the first failure.
    if (HasFatalFailure()) return;
  }
  // The run must have reached the interesting states, not only empty ones.
  EXPECT_GT(ui::Application::shared().openedURLs().size(), 20u);
  EXPECT_GT(foundation::Log::shared().lines().size(), 1000u);
}

}  // namespace
