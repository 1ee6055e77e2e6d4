/*
 * Drives the interactive play session without a window: pointer, key and clock calls go straight
 * to a PlaySession, and the tests look at the views, the printed lines and the files it leaves.
 * PlayFixture owns the device, its setup and the session, and its helpers stand in for a user's
 * hand and for the window's frame loop. Other tests cover the mapping from window pixels to screen
 * points and the ScenarioWriter, which turns what is played into scenario lines. The last test
 * joins the parts: it plays, writes, and replays the written file with the `run` command.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "addressbook/AddressBookBuilder.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionProbe.h"
#include "sim/helpers/animation_reader.h"
#include "sim/helpers/sim_files.h"
#include "sim/helpers/sim_run.h"
#include "tools/sim/play/PlaySession.h"
#include "tools/sim/play/ScenarioWriter.h"
#include "tools/sim/play/ScreenFit.h"
#include "tools/sim/scenario/Tokenizer.h"
#include "tools/sim/session/DeviceSetup.h"
#include "tools/sim/session/ScreenReader.h"
#ifdef TAPDECK_SIM_HAS_PLAY
#include "tools/sim/play/PlayWindow.h"
#endif

namespace fs = std::filesystem;
using foundation::Point;
using foundation::Rect;
using foundation::Size;
using foundation::Value;

namespace {

// A device root with eight favourites (a row wider than the screen) and the build's device layer.
class PlayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The favourites have to be on the device before the setup is created over its root. The
    // second waited at the end means that each test begins with a session already running.
    ASSERT_NO_THROW(writeEightFavourites(device_));
    std::string error;
    setup_ = sim::DeviceSetup::create({root_, std::nullopt, TAPDECK_DEVICE_LAYER}, error);
    ASSERT_TRUE(setup_) << error;
    saved_ = folder_.path() / "saved";
    fs::create_directories(saved_);
    session_ = std::make_unique<sim::PlaySession>(*setup_, "iphone5", out_, saved_);
    wait(1);
  }
  void TearDown() override {
    // The session was built from *setup_, so it goes first.
    session_.reset();
    setup_.reset();
  }

  // Real time comes in steps of at most kLongestStep.
  void wait(double seconds) {
    // The last step takes only what is left, so the steps add up to `seconds` however long they
    // are. Nothing is drawn here; play() does that too.
    for (double left = seconds; left > 0; left -= sim::PlaySession::kLongestStep) {
      session_->advance(std::min(left, sim::PlaySession::kLongestStep));
    }
  }
  // The session started again, writing what is played into `file`.
  void startWriting(const fs::path& file) {
    // The old session ends before the new one starts on the same setup. The new one has played no
    // time yet, so tests call play() before they touch anything. A failed assertion leaves only
    // this helper, with session_ null.
    session_.reset();
    std::string error;
    auto writer = sim::ScenarioWriter::create(file, error);
    ASSERT_TRUE(writer) << error;
    session_ = std::make_unique<sim::PlaySession>(*setup_, "iphone5", out_, saved_, std::move(writer));
  }
  std::shared_ptr<ui::ScrollView> slider() { return probe::slider(session_->host()); }
  Point centreOf(const ui::View& view) { return probe::windowCenter(view); }
  void click(Point point) {
    session_->pointerDown(point);
    session_->pointerUp(point);
  }
  void drag(Point from, Point to) {
    // The pointer moves in four equal steps and stays down, so that a test can look at the state
    // in the middle of a drag; pointerUp() is left to the caller.
    session_->pointerDown(from);
    for (int step = 1; step <= 4; ++step) {
      session_->pointerMove({from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
    }
  }

  // The window's loop: real time in steps of a 60th of a second, a picture drawn after each.
  void play(double seconds) {
    // The seconds are rounded to whole frames: play(1.01) is 60.6 frames, so 61 are played and a
    // little more than 1.01 seconds passes.
    for (int frame = 0; frame < std::lround(seconds * 60); ++frame) {
      session_->advance(1.0 / 60);
      ASSERT_TRUE(session_->draw());
    }
  }

  // Members are built from top to bottom and destroyed in reverse. root_ is read from device_ and
  // must stay below it, and session_ stays last because it uses the setup and writes to out_.
  TempFolder folder_;
  DeviceFixture device_;
  const fs::path root_ = device_.root();
  fs::path saved_;
  std::unique_ptr<sim::DeviceSetup> setup_;
  std::ostringstream out_;
  std::unique_ptr<sim::PlaySession> session_;
};

// Looks exactly two levels down, at the views inside each cell. A tag alone does not tell a
// contact button from another view, so the view must also respond to getPhoneNumber. Null when no
// cell holds such a button.
ui::ViewPtr contactButton(ui::ScrollView& slider, long tag) {
  for (const ui::ViewPtr& cell : slider.subviewList()) {
    for (const ui::ViewPtr& view : cell->subviewList()) {
      if (view->tag() == tag && probe::respondsTo(view.get(), "getPhoneNumber")) return view;
    }
  }
  return nullptr;
}

}  // namespace

TEST(ScreenFit, WindowPixelsBecomeScreenPoints) {
  struct Case {
    const char* name;
    Size window;
    Point pixel;
    Point point;
    Rect shown;
  };
  // The screen is 320 by 568 points and keeps its shape, so the smaller of the two ratios counts.
  // A window of 1000 by 1136 allows 3.125 across and 2 down: at 2 the picture is 640 wide and
  // leaves bars of (1000 - 640) / 2 = 180. Pixel 0 is then (0 - 180) / 2 = -90 points: positions
  // on the bars are not clamped to the screen.
  const Case cases[] = {
      {"twice the points", {640, 1136}, {324, 85}, {162, 42.5}, {0, 0, 640, 1136}},
      {"smaller than the points", {160, 284}, {80, 142}, {160, 284}, {0, 0, 160, 284}},
      {"wider: bars left and right", {1000, 1136}, {180, 0}, {0, 0}, {180, 0, 640, 1136}},
      {"taller: bars above and below", {320, 1000}, {0, 216}, {0, 0}, {0, 216, 320, 568}},
      {"outside the screen", {1000, 1136}, {0, 1136}, {-90, 568}, {180, 0, 640, 1136}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::ScreenFit fit({320, 568}, c.window);
    EXPECT_EQ(fit.pointAt(c.pixel), c.point);
    EXPECT_EQ(fit.shownArea(), c.shown);
  }
  sim::ScreenFit empty({320, 568}, {0, 0});
  EXPECT_EQ(empty.pointAt({10, 20}), Point(10, 20)) << "a window of no size divides by nothing";
}

// A window resized by a rotation or a device switch moves back onto the display.
TEST(ScreenFit, WindowsAreKeptOnTheDisplay) {
  struct Case {
    const char* name;
    Rect window;
    Point kept;
  };
  // The usable area starts at y 30 and ends at x 1920 and y 1080. A window 1136 wide can thus
  // start at 1920 - 1136 = 784 at the latest, and one 1000 high at 1080 - 1000 = 80. When a window
  // is too large for both edges, the top-left corner wins.
  const Rect usable{0, 30, 1920, 1050};
  const Case cases[] = {
      {"inside stays", {100, 100, 640, 900}, {100, 100}},
      {"off the right edge moves left", {1500, 100, 1136, 640}, {784, 100}},
      {"off the bottom moves up", {100, 600, 640, 1000}, {100, 80}},
      {"above the usable top moves down", {100, 0, 640, 480}, {100, 30}},
      {"off the left edge moves right", {-50, 100, 640, 480}, {0, 100}},
      {"larger than the display: top-left corner kept on it", {500, 500, 2000, 1200}, {0, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sim::ScreenFit::keptOnDisplay(c.window, usable), c.kept);
  }
}

TEST_F(PlayFixture, AClickOnAnAvatarFansOutAndAClickOnAnOptionOpensItsURL) {
  auto row = slider();
  ASSERT_TRUE(row);
  ui::ViewPtr avatar = contactButton(*row, 2);
  ASSERT_TRUE(avatar);
  // Through a window twice the screen's size, as the play window opens on this device.
  sim::ScreenFit fit(session_->screenSize(), {640, 1136});
  Point centre = centreOf(*avatar);
  // Points are doubled to get window pixels and the fit halves them again, so the click arrives at
  // the avatar's centre only if the mapping is right.
  click(fit.pointAt({centre.x * 2, centre.y * 2}));
  EXPECT_NE(out_.str().find("-> ContactButton tag 2\n"), std::string::npos) << out_.str();
  // The options are looked up after a second, once they have had time to fan out.
  wait(1);
  auto options = probe::contactOptionButtons(row.get());
  ASSERT_FALSE(options.empty());

  click(centreOf(*options[0]));
  EXPECT_NE(out_.str().find("open: "), std::string::npos) << out_.str();
  auto toasts = session_->toasts().shown(session_->realTime());
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back().rfind("open: ", 0), 0u) << toasts.back();
  // Toasts are timed by the session's real time, so waiting a quarter of a second beyond their
  // showing time is enough to see them gone.
  wait(sim::Toasts::kShownSeconds + 0.25);
  EXPECT_TRUE(session_->toasts().shown(session_->realTime()).empty()) << "toasts go after a while";
}

TEST_F(PlayFixture, DraggingTheRowScrollsItUnlessItsScrollingIsOff) {
  auto row = slider();
  ASSERT_TRUE(row);
  Point onRow = centreOf(*contactButton(*row, 3));
  // The finger goes 100 points left, so the content's offset grows by 100; the 5 points down do
  // not count. The offset is checked while the pointer is still down.
  drag(onRow, {onRow.x - 100, onRow.y + 5});
  EXPECT_EQ(row->contentOffset().x, 100);
  session_->pointerUp({onRow.x - 100, onRow.y + 5});
  EXPECT_EQ(out_.str().find("tap: "), std::string::npos) << "a drag is no touch";

  // A short move is still a touch: contact 3 fans out and the row stops scrolling.
  Point avatar = centreOf(*contactButton(*row, 3));
  // Three points of movement stay within what counts as a touch, unlike the 100 above.
  session_->pointerDown(avatar);
  session_->pointerMove({avatar.x + 3, avatar.y});
  session_->pointerUp({avatar.x + 3, avatar.y});
  EXPECT_NE(out_.str().find("-> ContactButton tag 3\n"), std::string::npos) << out_.str();
  ASSERT_FALSE(row->isScrollEnabled());
  wait(1);
  // The offset is taken after the fan-out has settled, so a change below could only come from the
  // drag.
  double offset = row->contentOffset().x;
  drag(avatar, {avatar.x + 120, avatar.y});
  session_->pointerUp({avatar.x + 120, avatar.y});
  EXPECT_EQ(row->contentOffset().x, offset);

  // Sideways below the row: nothing.
  row->setScrollEnabled(true);
  drag({300, 400}, {100, 400});
  EXPECT_EQ(row->contentOffset().x, offset);
}

TEST_F(PlayFixture, DraggingAnAppCardUpFadesTheRowUntilItIsLetGo) {
  auto row = slider();
  ASSERT_TRUE(row);
  auto cards = session_->host().scrollingController()->cards();
  ASSERT_GE(cards.size(), 2u);
  // Near the left edge of the first app card, the part that shows.
  Point card = probe::windowCenter(*cards[1]);
  // Moves the point from the card's centre to 20 points inside its left edge: a card 200 wide
  // centred at 300 is pressed at 220. The check that follows makes sure that this is on the 320
  // point wide screen.
  card.x -= cards[1]->frame().width() / 2 - 20;
  ASSERT_LT(card.x, 320);
  drag(card, {card.x + 5, card.y - 70});
  EXPECT_EQ(cards[1]->contentOffset().y, 70);
  EXPECT_LT(row->alpha(), 0.1);
  // Letting go after 70 points brings the card back to 0 and the row to full alpha, so the card is
  // still there for the drags below.
  session_->pointerUp({card.x + 5, card.y - 70});
  EXPECT_EQ(cards[1]->contentOffset().y, 0);
  EXPECT_EQ(row->alpha(), 1);

  // Downwards, or starting beside the cards: the card stays.
  drag(card, {card.x, card.y + 70});
  EXPECT_EQ(cards[1]->contentOffset().y, 0);
  session_->pointerUp({card.x, card.y + 70});
  drag({5, card.y}, {5, card.y - 70});
  EXPECT_EQ(cards[1]->contentOffset().y, 0);
}

TEST_F(PlayFixture, KeysPresentRotateSwitchDevicesAndQuit) {
  ASSERT_TRUE(session_->isPresented());
  session_->key(' ');
  EXPECT_FALSE(session_->isPresented());
  EXPECT_NE(out_.str().find("log: [-] Tapdeck : Items removed."), std::string::npos) << out_.str();
  session_->key(' ');
  EXPECT_TRUE(session_->isPresented());

  session_->key('r');
  EXPECT_EQ(session_->screenSize(), Size(568, 320));
  EXPECT_NE(out_.str().find("orientation: landscape\n"), std::string::npos) << out_.str();
  session_->key('r');
  EXPECT_EQ(session_->screenSize(), Size(320, 568));
  EXPECT_NE(out_.str().find("orientation: portrait\n"), std::string::npos) << out_.str();

  // The device is switched in landscape on purpose: in portrait, a session that forgot the
  // orientation would pass unnoticed. The iPad then measures 1024 by 768, not 768 by 1024.
  session_->key('r');
  session_->key('3');
  EXPECT_EQ(session_->device(), "ipad");
  EXPECT_EQ(session_->screenSize(), Size(1024, 768)) << "a new device keeps the orientation";
  EXPECT_TRUE(slider()) << "and shows the switcher";
  EXPECT_NE(out_.str().find("device: ipad\n"), std::string::npos);
  session_->key('1');
  EXPECT_EQ(session_->screenSize(), Size(480, 320));

  // A key without a meaning must not end the session; Escape does.
  session_->key('x');
  EXPECT_FALSE(session_->wantsToQuit());
  session_->key(sim::PlaySession::kEscape);
  EXPECT_TRUE(session_->wantsToQuit());
}

// The label bar and the outlines are the window's own marks: never in a snapshot.
TEST_F(PlayFixture, TheLabelUnderThePointerAndTheOutlinesShowOnlyInTheWindow) {
  ui::ViewPtr avatar = contactButton(*slider(), 2);
  session_->pointerHover(centreOf(*avatar));
  EXPECT_EQ(session_->pointerLabel(), avatar->accessibilityLabel());
  session_->key('i');
  ASSERT_TRUE(session_->showsOutlines());
  // The snapshot is taken while both the label bar and the outlines are showing, so any difference
  // from the drawn picture below is due to them.
  session_->key('s');
  cairo_surface_t* snapshot = cairo_image_surface_create_from_png((saved_ / "tapdeck-001.png").c_str());
  ASSERT_EQ(cairo_surface_status(snapshot), CAIRO_STATUS_SUCCESS);
  cairo_surface_t* shown = session_->draw();
  ASSERT_TRUE(shown);
  auto pixel = [](cairo_surface_t* picture, int x, int y) {
    // Cairo may hold back drawing, so the surface is flushed before its memory is read. Rows are
    // found by the stride in bytes, which can be more than the width needs, and each pixel is then
    // one 32-bit value.
    cairo_surface_flush(picture);
    const unsigned char* row = cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
  };
  const int scale = 2;
  auto element = session_->labelledElementAt(centreOf(*avatar));
  ASSERT_TRUE(element);
  const Rect frame = element->frame;
  // Frames are in points and the pictures in pixels, two to a point. The bar is sampled in the
  // last row but one, the outline on the avatar's left edge 40 pixels below its top.
  const int bottom = cairo_image_surface_get_height(shown) - 2;
  EXPECT_NE(pixel(shown, 2, bottom), pixel(snapshot, 2, bottom)) << "the bar";
  const int left = static_cast<int>(frame.x() * scale);
  const int top = static_cast<int>(frame.y() * scale) + 40;
  EXPECT_NE(pixel(shown, left, top), pixel(snapshot, left, top)) << "the avatar's outline";
  // Only the snapshot was created here; the picture from draw() is the session's and is not
  // destroyed.
  cairo_surface_destroy(snapshot);

  session_->pointerHover(std::nullopt);
  EXPECT_FALSE(session_->pointerLabel());
  session_->key('i');
  EXPECT_FALSE(session_->showsOutlines());
}

TEST_F(PlayFixture, KeysRecordTheScreenAndWriteSnapshotsToTheFirstFreeNumbers) {
  // Number 1 is taken for .webp only. The snapshot can still be tapdeck-001.png, while the
  // recording has to move on to tapdeck-002.webp and leave this file as it is.
  std::ofstream(saved_ / "tapdeck-001.webp") << "the user's own";
  play(0.5);
  session_->key('s');
  fs::path snapshot = saved_ / "tapdeck-001.png";
  EXPECT_NE(out_.str().find("snapshot: " + snapshot.string() + "\n"), std::string::npos) << out_.str();
  cairo_surface_t* picture = cairo_image_surface_create_from_png(snapshot.c_str());
  EXPECT_EQ(cairo_image_surface_get_width(picture), 640);
  EXPECT_EQ(cairo_image_surface_get_height(picture), 1136);
  cairo_surface_destroy(picture);

  // Recorded: a second of standing still, a tap and the options fanning out.
  session_->key('v');
  EXPECT_TRUE(session_->isRecording());
  // The clock is read just after recording starts and just before it stops, with nothing played in
  // between, so the difference is the exact length the file should have.
  double started = session_->host().now();
  play(1);
  click(centreOf(*contactButton(*slider(), 2)));
  play(1);
  double stopped = session_->host().now();
  session_->key('v');
  EXPECT_FALSE(session_->isRecording());
  fs::path recording = saved_ / "tapdeck-002.webp";
  EXPECT_NE(out_.str().find("recording: " + recording.string() + " ("), std::string::npos) << out_.str();
  std::ifstream own(saved_ / "tapdeck-001.webp");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(own), {}), "the user's own");

  std::string error;
  auto animation = readWebp(recording, error);
  ASSERT_TRUE(animation) << error;
  EXPECT_EQ(animation->width, 320);
  EXPECT_EQ(animation->height, 568);
  // WebP delays are in milliseconds, so the seconds are multiplied by 1000. Even with equal
  // pictures merged into one frame, the delays must keep the full time.
  EXPECT_EQ(animation->totalTicks(), std::llround((stopped - started) * 1000)) << "the virtual clock's time";
  EXPECT_GT(animation->frames.size(), 5u) << "the fan-out moves";
  // Two seconds at 60 steps each draw 120 pictures; fewer than 60 frames means that unchanged
  // pictures were merged.
  EXPECT_LT(animation->frames.size(), 60u) << "the still second is one frame";

  // Quitting writes a recording that runs.
  session_->key('v');
  play(0.25);
  // The recording is still running here, so the quit key itself has to finish the file. It takes
  // number 3, after the two already present.
  session_->key('q');
  EXPECT_TRUE(session_->wantsToQuit());
  EXPECT_TRUE(fs::exists(saved_ / "tapdeck-003.webp"));
  EXPECT_FALSE(fs::exists(saved_ / "tapdeck-002.png"));
}

// Opens the file anew on each call, so it sees what has reached the disk even while a writer still
// holds the file open.
std::vector<std::string> linesOf(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& start) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(start)) found.push_back(line);
  }
  return found;
}

TEST(ScenarioWriter, LinesReadBackAsWritten) {
  struct Case {
    std::string line;
    const char* expected;
  };
  // Waits come in as milliseconds and are written as seconds without trailing zeros: 60070 becomes
  // 60.07. A label after `tap` is quoted even when it is one word, which keeps it apart from
  // coordinates, while paths and URLs are quoted only when they need it, as for a space, a # or an
  // empty text.
  const Case cases[] = {
      {sim::ScenarioWriter::waitLine(1234), "wait 1.234"},
      {sim::ScenarioWriter::waitLine(1500), "wait 1.5"},
      {sim::ScenarioWriter::waitLine(2000), "wait 2"},
      {sim::ScenarioWriter::waitLine(7), "wait 0.007"},
      {sim::ScenarioWriter::waitLine(60'070), "wait 60.07"},
      {sim::ScenarioWriter::tapLine("Priya Raman"), R"(tap "Priya Raman")"},
      {sim::ScenarioWriter::tapLine("Safari"), R"(tap "Safari")"},
      {sim::ScenarioWriter::tapLine(R"(Say "hi" \o/)"), R"(tap "Say \"hi\" \\o/")"},
      {sim::ScenarioWriter::tapLine(160.5, 42), "tap 160.5 42"},
      {sim::ScenarioWriter::tapLine(0.1, -3.25), "tap 0.1 -3.25"},
      {sim::ScenarioWriter::scrollLine(100), "scroll 100"},
      {sim::ScenarioWriter::scrollLine(37.3), "scroll 37.3"},
      {sim::ScenarioWriter::dragCardLine(70.5), "drag-card 70.5"},
      {sim::ScenarioWriter::dragCardLine(0), "drag-card 0"},
      {sim::ScenarioWriter::orientationLine(3), "orientation 3"},
      {sim::ScenarioWriter::contactsLine("/home/me/My Contacts.vcf", "Ana,Sam"),
       R"(contacts "/home/me/My Contacts.vcf" Ana,Sam)"},
      {sim::ScenarioWriter::expectOpenLine("tel://5550142"), "expect open tel://5550142"},
      {sim::ScenarioWriter::expectOpenLine("sms://(555)1234567"), "expect open sms://(555)1234567"},
      {sim::ScenarioWriter::expectOpenLine("mailto:a b#c"), R"(expect open "mailto:a b#c")"},
      {sim::ScenarioWriter::expectOpenLine(""), R"(expect open "")"},
      {sim::ScenarioWriter::expectSnapshotLine("flow-1.png"), "expect snapshot flow-1.png"},
      {sim::ScenarioWriter::expectSnapshotLine("my flow-2.png"), R"(expect snapshot "my flow-2.png")"},
      {sim::ScenarioWriter::expectVisibleLine("Call Priya Raman"), R"(expect visible "Call Priya Raman")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.line, c.expected);
  }
  // Words read back by the scenario's tokenizer as the texts they were made from.
  for (const char* text : {"plain", "two words", R"(a "quote")", R"(back\slash)", "hash#tag", "tab\there", ""}) {
    SCOPED_TRACE(text);
    std::vector<sim::Token> tokens;
    std::string error;
    // The second word shows that the first ends where it should. With the empty text, two tokens
    // come back only if it was written as a quoted empty word.
    ASSERT_TRUE(sim::tokenize(sim::ScenarioWriter::word(text) + " next", tokens, error)) << error;
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].text, text);
  }
  // A scenario holds one command to a line, so a text with a line break has no written form.
  EXPECT_FALSE(sim::ScenarioWriter::canWrite("two\nlines"));
}

class WriterFolder : public ::testing::Test {
 protected:
  void SetUp() override {
  }
  // folder_ is read from temp_, so it has to be declared after it.
  TempFolder temp_;
  const fs::path folder_ = temp_.path();
};

// Each line is in the file as soon as it is added (nothing waits in a buffer for the writer to close),
// after a wait for the time since the line before, in whole milliseconds that add up to the clock's time.
TEST_F(WriterFolder, EachLineReachesTheFileAtOnceAfterItsWait) {
  fs::path file = folder_ / "flow.scenario";
  std::string error;
  auto writer = sim::ScenarioWriter::create(file, error);
  ASSERT_TRUE(writer) << error;
  EXPECT_TRUE(writer->add(0, "present"));
  EXPECT_EQ(linesOf(file), std::vector<std::string>{"present"});
  EXPECT_TRUE(writer->add(0.016, "tap 1 2"));
  // The same time as the line before, so no wait is written between the two.
  EXPECT_TRUE(writer->add(0.016, "expect open tel:1"));
  EXPECT_TRUE(writer->add(1.033, "orientation 3"));
  // Nothing has passed since the last line, so this adds nothing; the next call adds 2.5 - 1.033 =
  // 1.467. The three waits make 16 + 1017 + 1467 = 2500 milliseconds, exactly the clock's time.
  EXPECT_TRUE(writer->catchUp(1.033));
  EXPECT_TRUE(writer->catchUp(2.5));
  EXPECT_EQ(linesOf(file), (std::vector<std::string>{"present", "wait 0.016", "tap 1 2", "expect open tel:1",
                                                     "wait 1.017", "orientation 3", "wait 1.467"}));
  // References take the scenario's name and stand beside it. Each call uses up a number, whether
  // or not a picture is written: the first gives flow-1.png and the second flow-2.png.
  EXPECT_EQ(writer->nextReference().path, folder_ / "flow-1.png");
  EXPECT_EQ(writer->nextReference().name, "flow-2.png");
  // A picture of that name left from before is kept: the next free number is taken.
  std::ofstream(folder_ / "flow-3.png") << "mine";
  EXPECT_EQ(writer->nextReference().name, "flow-4.png");
}

TEST_F(WriterFolder, AnExistingFileIsNeverReplaced) {
  fs::path file = folder_ / "mine.scenario";
  std::ofstream(file) << "present\n";
  std::string error;
  // The refusal must name the file and leave its content alone, which is read back below.
  EXPECT_FALSE(sim::ScenarioWriter::create(file, error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_NE(error.find("exists"), std::string::npos) << error;
  EXPECT_EQ(linesOf(file), std::vector<std::string>{"present"});

  // A missing folder is not created but reported, with a message of its own.
  EXPECT_FALSE(sim::ScenarioWriter::create(folder_ / "no-folder" / "new.scenario", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
#ifdef TAPDECK_SIM_HAS_PLAY
  // play refuses before it opens a window.
  sim::PlayWindow::Options options;
  options.files = {TAPDECK_SAMPLE_DEVICE, std::nullopt, TAPDECK_DEVICE_LAYER};
  options.writeTo = file;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(sim::PlayWindow::run(options, out, err), sim::PlayWindow::kExitSetupError);
  EXPECT_NE(err.str().find(file.string() + " exists already"), std::string::npos) << err.str();
  EXPECT_EQ(linesOf(file), std::vector<std::string>{"present"});
#endif
}

// A click is written by its label only when it reached that element; a pointer's position is written
// (and played) as the shortest number within half a screen pixel of it.
TEST_F(PlayFixture, AClickIsWrittenByItsLabelOnlyWhenItReachesThatElement) {
  fs::path file = saved_ / "covered.scenario";
  startWriting(file);
  play(1.01);
  auto row = slider();
  ASSERT_TRUE(row);
  ui::ViewPtr avatar = contactButton(*row, 2);
  ASSERT_TRUE(avatar && avatar->accessibilityLabel());
  const Point at = centreOf(*avatar);
  // A view of 10 by 10 points laid over the avatar's centre takes the first click, so that tap has
  // to be written by its coordinates. Once the cover is gone, the same point is written by the
  // label.
  auto cover = rt::make<ui::View>(Rect(at.x - 5, at.y - 5, 10, 10));
  session_->host().window().addSubview(cover);
  click(at);
  play(0.1);
  cover->removeFromSuperview();
  click(at);
  play(0.1);
  // Half a pixel is 0.25 points at this device's two pixels to a point. 500 would be 0.44 away,
  // too far, while 499.6 is only 0.04 away, so one decimal is enough.
  click({160, 499.55555555555554});
  session_.reset();

  std::vector<std::string> taps = linesStartingWith(readText(file), "tap ");
  EXPECT_EQ(taps, (std::vector<std::string>{sim::ScenarioWriter::tapLine(at.x, at.y),
                                            "tap \"" + *avatar->accessibilityLabel() + "\"", "tap 160 499.6"}));
}

// Played as the window plays (real time in frames of a 60th of a second), written, then played again by
// `run`: the same URLs open, and the references written on 'e' are the screen `run` draws there.
TEST_F(PlayFixture, AWrittenScenarioPlaysToTheSameScreen) {
  fs::path file = saved_ / "played.scenario";
  startWriting(file);
  play(1.01);
  auto row = slider();
  ASSERT_TRUE(row);
  ui::ViewPtr avatar = contactButton(*row, 2);
  ASSERT_TRUE(avatar && avatar->accessibilityLabel());
  const std::string name = *avatar->accessibilityLabel();
  click(centreOf(*avatar));
  play(1);
  auto options = probe::contactOptionButtons(row.get());
  ASSERT_FALSE(options.empty());
  click(centreOf(*options[0]));
  play(0.5);
  // An open fan-out stops the row from scrolling, and the drag further down needs it to scroll.
  click(centreOf(*contactButton(*row, 2)));
  play(1);
  // A point on no labelled element is touched by its coordinates.
  std::optional<Point> bare;
  // Tries points 10 apart, row by row from the top, and both loops stop at the first one without a
  // labelled element.
  for (double y = 5; y < 560 && !bare; y += 10) {
    for (double x = 5; x < 320 && !bare; x += 10) {
      if (!session_->labelledElementAt({x, y})) bare = Point{x, y};
    }
  }
  ASSERT_TRUE(bare);
  click(*bare);
  play(0.25);
  Point onRow = centreOf(*contactButton(*row, 3));
  // All the moves of this drag have to end up as one `scroll` line, which is counted below.
  drag(onRow, {onRow.x - 90.5, onRow.y + 5});
  session_->pointerUp({onRow.x - 90.5, onRow.y + 5});
  play(0.3);
  // A label that two visible elements share (the home card and its icon) cannot be tapped by: the point.
  auto homes = sim::ScreenReader::labelled(session_->host(), "Home screen");
  ASSERT_EQ(homes.size(), 2u);
  // Either element would do to show that the label is ambiguous; the last one's centre is clicked,
  // and the file must hold that point and not the label.
  Point home = homes.back().frame.center();
  click(home);
  play(0.3);
  session_->key('r');
  play(0.77);
  session_->key('e');
  session_->key('t');
  play(0.5);
  session_->key(' ');
  play(0.4);
  session_->key('e');
  session_->key('q');
  // The clock and the printed lines are read while the session is alive; the file is read after it
  // has gone.
  const double end = session_->host().now();
  const std::vector<std::string> played = linesStartingWith(out_.str(), "open: ");
  ASSERT_EQ(played.size(), 1u) << out_.str();
  session_.reset();

  std::vector<std::string> lines = linesOf(file);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "device iphone5");
  EXPECT_EQ(lines[1], "present");
  auto has = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("tap \"" + name + "\"")) << "the avatar by its label";
  // Dropping the six characters of "open: " leaves the URL as it was opened.
  EXPECT_TRUE(has("expect open " + played[0].substr(6)));
  EXPECT_TRUE(has(sim::ScenarioWriter::tapLine(bare->x, bare->y)));
  EXPECT_TRUE(has("orientation 3"));
  EXPECT_TRUE(has("expect snapshot played-1.png"));
  EXPECT_TRUE(has("expect snapshot played-2.png"));
  EXPECT_TRUE(has(sim::ScenarioWriter::tapLine(home.x, home.y)));
  EXPECT_FALSE(has(R"(tap "Home screen")"));
  // The space key toggles, so it writes `dismiss` or a second `present`, depending on whether the
  // switcher was showing; the first `present` is the file's second line.
  EXPECT_TRUE(has("dismiss") || std::count(lines.begin(), lines.end(), "present") == 2);
  EXPECT_TRUE(fs::exists(saved_ / "played-2.png"));
  auto starting = [&lines](const std::string& start) {
    return std::count_if(lines.begin(), lines.end(), [&start](const std::string& line) { return line.starts_with(start); });
  };
  EXPECT_EQ(starting("scroll "), 1);
  EXPECT_GE(starting("expect visible \""), 3);
  // The waits add up to the time played, to the millisecond.
  double waited = 0;
  for (const std::string& line : lines) {
    // The number starts after the five characters of "wait ".
    if (line.starts_with("wait ")) waited += std::stod(line.substr(5));
  }
  EXPECT_EQ(std::llround(waited * 1000), std::llround(end * 1000));
  // A 60th of a second is no whole number of milliseconds, but the waits can only hold those. The
  // end time must therefore fall exactly on one, at a thousand ticks to the millisecond, or the
  // replay would drift from what was played.
  EXPECT_EQ(std::llround(end * 1000) * 1000, foundation::RunLoop::ticksOf(end)) << "a whole millisecond";

  sim::RunCommand::Options run;
  run.scenario = file.string();
  // The replay uses the same root and device layer as the fixture, so the contacts and the opened
  // URL can match. Its output goes to a folder of its own, away from the references in saved_.
  run.session.files = {root_, std::nullopt, TAPDECK_DEVICE_LAYER};
  run.session.outDir = saved_ / "run";
  SimRun replayed = runCommand(run);
  // Status 0 means that each `expect` line held, the two snapshots included; the output is shown
  // when one did not.
  EXPECT_EQ(replayed.status, 0) << replayed.err << replayed.out;
  EXPECT_EQ(linesStartingWith(replayed.out, "open: "), played);
}
