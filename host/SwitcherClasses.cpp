/*
 * Defines the switcher's runtime classes and builds the views they show. Each staticClass()
 * registers its class once and attaches plain functions as methods, so the host's messages reach
 * them by selector and a hook can replace them. The loadView functions build a view tree with
 * rough starting frames, hand it to the controller and, for the two rows, store the scroll view in
 * the runtime variable "_scrollView", from which scrollView() and cards() read it back. Cards and
 * icons are built from the same app table, with index 0 for the home screen, so both rows run in
 * the same order.
 */
#include "host/SwitcherClasses.h"

#include <array>
#include <cmath>
#include <string>

#include "host/Artwork.h"
#include "runtime/Runtime.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace host {

using foundation::Point;
using foundation::Rect;

namespace {

rt::SEL sel(const char* name) { return rt::sel_registerName(name); }

// A runtime class of its own, with no added methods, lets an extension hook the cards without
// touching other scroll views. The local static registers it on the first call and reuses it
// afterwards.
rt::Class* itemScrollViewClass() {
  static rt::Class* cls = rt::registerClass(kItemScrollViewClass, ui::ScrollView::staticClass());
  return cls;
}

// Kept apart from the card class, so that the row and the cards inside it can be told apart by
// class name.
rt::Class* cardRowScrollViewClass() {
  static rt::Class* cls = rt::registerClass(kCardRowScrollViewClass, ui::ScrollView::staticClass());
  return cls;
}

// The name serves as the card's title and as the accessibility label, and its first character is
// the letter on the icon.
struct AppLook {
  const char* name;
  ui::Color color;
};

// Entry k becomes card and icon k + 1, since 0 is the home screen: Mail is 1 and Notes is 4. A new
// entry adds a card and an icon together, but the array's size must grow with it.
constexpr std::array<AppLook, 4> kApps = {{
    {"Mail", {0.20, 0.52, 0.96, 1}},
    {"Safari", {0.16, 0.62, 0.86, 1}},
    {"Music", {0.96, 0.26, 0.38, 1}},
    {"Notes", {0.98, 0.80, 0.24, 1}},
}};

constexpr ui::Color kHomeIconColor = {0.45, 0.75, 0.35, 1};
// What a screen reader calls the home-screen card and its icon.
constexpr const char* kHomeScreenName = "Home screen";
constexpr ui::Color kCardPaper = {0.97, 0.97, 0.98, 1};
constexpr ui::Color kCardInk = {0.80, 0.82, 0.86, 1};
// Also the top of the page below the bar, so the two meet without a gap.
constexpr double kCardBarHeight = 30;
// Icon pictures are made this many pixels wide and stretched to the icon's size.
constexpr int kIconPixels = 120;
// The icons of the home-screen card's grid.
constexpr std::array<ui::Color, 8> kGridColors = {{{0.20, 0.52, 0.96, 1}, {0.16, 0.62, 0.86, 1},
                                                   {0.96, 0.26, 0.38, 1}, {0.98, 0.80, 0.24, 1},
                                                   {0.45, 0.75, 0.35, 1}, {0.60, 0.40, 0.80, 1},
                                                   {0.98, 0.55, 0.20, 1}, {0.55, 0.58, 0.62, 1}}};
// The home-screen card's wallpaper, in pixels.
constexpr int kCardWallpaperWidth = 240;
constexpr int kCardWallpaperHeight = 420;

// The views and switcherArtwork() both ask for icons here, so the pictures made ahead have the
// size shown later.
ui::ImagePtr iconImage(const ui::Color& color) {
  return artwork::appIcon(color, kIconPixels);
}

// The wallpaper behind the switcher, at the screen's pixel size so that it is shown pixel for pixel in
// portrait.
ui::ImagePtr screenWallpaper(const ui::DeviceProfile& device) {
  // Rounded rather than cut off, so a product just below a whole number does not lose a pixel. For
  // example, 320 by 568 points at scale 2 give 640 by 1136.
  return artwork::wallpaper(static_cast<int>(std::lround(device.points.width * device.scale)),
                            static_cast<int>(std::lround(device.points.height * device.scale)));
}

// Makes a card or an icon one accessibility element, a button named after its app; what it shows
// inside (the card's title, the icon's letter) is covered by it.
void nameAfterApp(ui::View& view, const char* appName) {
  view.setIsAccessibilityElement(true);
  view.setAccessibilityLabel(std::string(appName));
  view.setAccessibilityTraits(ui::kAccessibilityTraitButton);
}

// A view showing an icon picture; it takes no touches of its own.
ui::ViewPtr makeIconView(const ui::Color& color, const Rect& frame) {
  auto icon = rt::make<ui::View>(frame);
  icon->layer().setContents(iconImage(color));
  return icon;
}

// The face of an app card: a title bar in the app's colour over a page of grey text lines. The host
// stretches the face and its direct parts to the card's width; the page clips what falls below it.
ui::ViewPtr makeAppCardFace(const AppLook& app) {
  // The 100 by 100 frame is a placeholder that Host::layout() replaces with the card's size.
  auto face = rt::make<ui::View>(Rect(0, 0, 100, 100));
  face->setBackgroundColor(kCardPaper);
  face->setClipsToBounds(true);
  auto bar = rt::make<ui::View>(Rect(0, 0, 100, kCardBarHeight));
  bar->setBackgroundColor(app.color);
  face->addSubview(bar);
  auto title = rt::make<ui::Label>(Rect(0, 0, 100, kCardBarHeight));
  title->setText(std::string(app.name));
  title->setTextColor(ui::Color::whiteColor());
  title->setFont(ui::Font::systemFontOfSize(14));
  title->setTextAlignment(ui::kTextAlignmentCenter);
  face->addSubview(title);
  auto page = rt::make<ui::View>(Rect(0, kCardBarHeight, 100, 600));
  // The widths repeat every six lines, in step with the headings at 0, 6, 12 and 18. These lines
  // sit one level below the page, so the host's stretching leaves them alone; the widest ends at
  // 14 + 150 = 164.
  constexpr std::array<double, 6> kLineWidths = {120, 150, 96, 138, 110, 72};
  for (std::size_t i = 0; i < 24; ++i) {
    bool heading = i % 6 == 0;
    auto line = rt::make<ui::View>(Rect(14, 16 + static_cast<double>(i) * 20, kLineWidths[i % kLineWidths.size()],
                                        heading ? 9 : 6));
    line->setBackgroundColor(heading ? ui::Color::colorWithRed(app.color.red, app.color.green, app.color.blue, 0.55)
                                     : kCardInk);
    page->addSubview(line);
  }
  face->addSubview(page);
  return face;
}

// The home-screen card: the wallpaper with a grid of app icons.
ui::ViewPtr makeHomeCardFace() {
  // Must be a HomePageCellView, because Host::dismiss() sends _viewDismissing: to this view.
  auto face = rt::make<HomePageCellView>(Rect(0, 0, 100, 100));
  face->setBackgroundColor(ui::Color::colorWithRed(0.18, 0.27, 0.45, 1));
  face->layer().setContents(artwork::wallpaper(kCardWallpaperWidth, kCardWallpaperHeight));
  face->setClipsToBounds(true);
  auto grid = rt::make<ui::View>(Rect(0, 0, 100, 600));
  for (std::size_t i = 0; i < 20; ++i) {
    double column = static_cast<double>(i % 4);
    double row = static_cast<double>(i / 4);
    // Four columns by five rows: icon 7 is in column 3 of row 1, at x 16 + 123 = 139 and y 22 + 54
    // = 76. Stepping the colours by 3 through 8 entries gives 0, 3, 6, 1, 4, 7, 2, 5 before
    // repeating, so neighbours differ.
    grid->addSubview(makeIconView(kGridColors[(i * 3) % kGridColors.size()],
                                  Rect(16 + column * 41, 22 + row * 54, 30, 30)));
  }
  face->addSubview(grid);
  return face;
}

// --- SBAppSliderController ---

rt::Object* switcherInit(rt::Object* self, rt::SEL) { return self; }

void switcherLoadView(rt::Object* self, rt::SEL) {
  auto* controller = static_cast<SwitcherController*>(self);
  auto root = rt::make<ui::View>(ui::Screen::main().bounds());
  // The wallpaper is made at the screen's pixel size so it is shown pixel for pixel in portrait.
  ui::ImagePtr wallpaper = screenWallpaper(ui::Screen::main().device());
  if (wallpaper) {
    root->layer().setContents(std::move(wallpaper));
  } else {
    // A plain colour stands in when there is no picture.
    root->setBackgroundColor(ui::Color::colorWithRed(0.13, 0.17, 0.26, 1));
  }
  controller->setView(root);
}

// The flag in the message is not read, so the switcher counts as presented whichever value is
// sent.
void switcherWasPresented(rt::Object* self, rt::SEL, bool) {
  static_cast<SwitcherController*>(self)->setPresented(true);
}

void switcherWillBeDismissed(rt::Object* self, rt::SEL, bool) {
  static_cast<SwitcherController*>(self)->setPresented(false);
}

// Answers the value the host last set, 1 or 2 for portrait and 3 or 4 for landscape, widened to
// the long that the method is registered with.
long switcherWindowInterfaceOrientation(rt::Object* self, rt::SEL) {
  return static_cast<SwitcherController*>(self)->interfaceOrientation();
}

void switcherBringIconViewToFront(rt::Object* self, rt::SEL) {
  auto* controller = static_cast<SwitcherController*>(self);
  // Checked before view() is used, so this message does not itself cause the switcher's view to
  // load.
  if (!controller->iconController() || !controller->isViewLoaded()) return;
  // The icon view already has its place in the root from setChildren(); adding it again puts it
  // last, in front of its siblings.
  controller->view()->addSubview(controller->iconController()->view());
}

// --- SBAppSliderIconController ---

const rt::Ivar* scrollViewIvar(rt::Class* cls) { return rt::class_getInstanceVariable(cls, "_scrollView"); }

void iconLoadView(rt::Object* self, rt::SEL) {
  auto* controller = static_cast<IconController*>(self);
  auto container = rt::make<ui::View>(Rect(0, 0, 320, 120));
  container->setBackgroundColor(ui::Color::colorWithRed(1, 1, 1, 0.10));
  auto scroll = rt::make<ui::ScrollView>(Rect(0, 0, 320, 120));
  scroll->setShowsHorizontalScrollIndicator(false);
  // One more than the apps, for the home screen at index 0; the other indexes read kApps[i - 1].
  // The tag holds the same number as the matching card's.
  for (std::size_t i = 0; i < kApps.size() + 1; ++i) {
    auto icon = makeIconView(i == 0 ? kHomeIconColor : kApps[i - 1].color, Rect(0, 0, 60, 60));
    icon->setTag(static_cast<long>(i));
    nameAfterApp(*icon, i == 0 ? kHomeScreenName : kApps[i - 1].name);
    auto letter = rt::make<ui::Label>(Rect(0, 0, 60, 60));
    letter->setText(i == 0 ? std::string("H") : std::string(1, kApps[i - 1].name[0]));
    letter->setTextColor(ui::Color::whiteColor());
    letter->setFont(ui::Font::systemFontOfSize(28));
    letter->setTextAlignment(ui::kTextAlignmentCenter);
    icon->addSubview(letter);
    scroll->addSubview(icon);
  }
  container->addSubview(scroll);
  controller->setView(container);
  // The variable is looked up on the object's own class. Without this step scrollView() would have
  // no row to answer and Host::layout() nothing to size.
  rt::object_setIvar(controller, scrollViewIvar(controller->isa()), scroll);
}

// --- SBAppSliderScrollingViewController ---

void scrollingLoadView(rt::Object* self, rt::SEL) {
  auto* controller = static_cast<ScrollingViewController*>(self);
  // The starting frame fits a 320 by 568 portrait screen, where 100 points above and 120 for the
  // icons leave 348; Host::layout() sets the real one.
  auto container = rt::make<ui::View>(Rect(0, 100, 320, 348));
  auto row = rt::makeOfClass<ui::ScrollView>(cardRowScrollViewClass(), Rect(0, 0, 320, 348));
  row->setShowsHorizontalScrollIndicator(false);
  // The controller is the delegate of the row and of the cards, so scrollViewDidScroll: has to
  // tell them apart by its argument.
  row->setDelegate(rt::ref(controller));
  for (std::size_t i = 0; i < kApps.size() + 1; ++i) {
    // The C++ type is a plain ScrollView, while the runtime class is the card's own, which is what
    // a lookup by class name sees.
    auto card = rt::makeOfClass<ui::ScrollView>(itemScrollViewClass(), Rect(0, 0, 100, 100));
    card->setTag(static_cast<long>(i));
    card->setDelegate(rt::ref(controller));
    nameAfterApp(*card, i == 0 ? kHomeScreenName : kApps[i - 1].name);
    ui::ViewPtr content = i == 0 ? makeHomeCardFace() : makeAppCardFace(kApps[i - 1]);
    // The face has to be the card's first subview: Host::dismiss() takes the front one of the
    // first card as the home cell.
    card->addSubview(content);
    row->addSubview(card);
  }
  container->addSubview(row);
  controller->setView(container);
  rt::object_setIvar(controller, scrollViewIvar(controller->isa()), row);
}

// Does nothing itself, but gives the delegate message a method to land on and an extension one to
// hook.
void scrollingDidScroll(rt::Object*, rt::SEL, rt::Object*) {}

// --- SBAppSliderWindowController ---

void windowSetRootViewController(rt::Object* self, rt::SEL, rt::Object* controller) {
  auto* windowController = static_cast<WindowController*>(self);
  // The argument arrives as a bare runtime object, so its type is checked first; null or anything
  // but a view controller clears the window's root.
  windowController->window()->setRootViewController(rt::as_if<ui::ViewController>(controller)
                                                        ? rt::ref(rt::as_if<ui::ViewController>(controller))
                                                        : nullptr);
}

// --- SBAppSliderHomePageCellView ---

void homePageViewDismissing(rt::Object*, rt::SEL, rt::Object*) {}

}  // namespace

// The types in angle brackets are the result and the arguments after self and the selector. They
// must agree with the function and with the rt::msgSend call in Host, since the message carries no
// types of its own.
rt::Class* SwitcherController::staticClass() {
  static rt::Class* cls = [] {
    rt::Class* c = rt::registerClass(kSwitcherControllerClass, ui::ViewController::staticClass());
    rt::class_addMethod<rt::Object*>(c, sel("init"), &switcherInit);
    rt::class_addMethod<void>(c, sel("loadView"), &switcherLoadView);
    rt::class_addMethod<void, bool>(c, sel("switcherWasPresented:"), &switcherWasPresented);
    rt::class_addMethod<void, bool>(c, sel("switcherWillBeDismissed:"), &switcherWillBeDismissed);
    rt::class_addMethod<long>(c, sel("_windowInterfaceOrientation"), &switcherWindowInterfaceOrientation);
    rt::class_addMethod<void>(c, sel("_bringIconViewToFront"), &switcherBringIconViewToFront);
    return c;
  }();
  return cls;
}

void SwitcherController::setChildren(std::shared_ptr<ui::ViewController> scrolling,
                                     std::shared_ptr<ui::ViewController> icons) {
  scrolling_ = std::move(scrolling);
  icons_ = std::move(icons);
  // Loads the root view if it is not there yet, through the loadView method. The icons are added
  // after the cards and so lie in front of them where they overlap.
  ui::ViewPtr root = view();
  if (scrolling_) root->addSubview(scrolling_->view());
  if (icons_) root->addSubview(icons_->view());
}

rt::Class* IconController::staticClass() {
  static rt::Class* cls = [] {
    rt::Class* c = rt::registerClass(kIconControllerClass, ui::ViewController::staticClass());
    // The name must match the one scrollViewIvar() looks up, here and in ScrollingViewController.
    rt::class_addIvar(c, "_scrollView");
    rt::class_addMethod<void>(c, sel("loadView"), &iconLoadView);
    return c;
  }();
  return cls;
}

// Reads back what iconLoadView() stored, so the controller's view has to be loaded first.
std::shared_ptr<ui::ScrollView> IconController::scrollView() {
  return rt::as_if<ui::ScrollView>(rt::object_getIvar(this, scrollViewIvar(isa())));
}

rt::Class* ScrollingViewController::staticClass() {
  static rt::Class* cls = [] {
    rt::Class* c = rt::registerClass(kScrollingControllerClass, ui::ViewController::staticClass());
    rt::class_addIvar(c, "_scrollView");
    rt::class_addMethod<void>(c, sel("loadView"), &scrollingLoadView);
    rt::class_addMethod<void, rt::Object*>(c, sel("scrollViewDidScroll:"), &scrollingDidScroll);
    return c;
  }();
  return cls;
}

std::shared_ptr<ui::ScrollView> ScrollingViewController::scrollView() {
  return rt::as_if<ui::ScrollView>(rt::object_getIvar(this, scrollViewIvar(isa())));
}

// Collects the row's scroll views in subview order and passes over views of other kinds. Without a
// row the result is empty, which is why Host checks the count before it picks a card.
std::vector<std::shared_ptr<ui::ScrollView>> ScrollingViewController::cards() {
  std::vector<std::shared_ptr<ui::ScrollView>> result;
  auto row = scrollView();
  if (!row) return result;
  for (const ui::ViewPtr& view : row->subviews()) {
    // Goes through the runtime base type so that as_if tests the real class of the object instead
    // of trusting the cast.
    if (auto card = rt::as_if<ui::ScrollView>(std::static_pointer_cast<rt::Object>(view))) result.push_back(card);
  }
  return result;
}

rt::Class* HomePageCellView::staticClass() {
  static rt::Class* cls = [] {
    rt::Class* c = rt::registerClass(kHomePageCellViewClass, ui::View::staticClass());
    rt::class_addMethod<void, rt::Object*>(c, sel("_viewDismissing:"), &homePageViewDismissing);
    return c;
  }();
  return cls;
}

rt::Class* WindowController::staticClass() {
  static rt::Class* cls = [] {
    rt::Class* c = rt::registerClass(kWindowControllerClass, rt::Object::staticClass());
    rt::class_addMethod<void, rt::Object*>(c, sel("setRootViewController:"), &windowSetRootViewController);
    return c;
  }();
  return cls;
}

// The window exists from the start, so Host can rotate or tap it before the switcher is built.
WindowController::WindowController() : window_(rt::make<ui::Window>()) {}

// Asks for the same sizes and colours as the view builders do, and has to be kept in step with
// them. It answers 3 + 4 + 8 = 15 entries, some alike: the grid's first five colours are those of
// the four apps and the home icon.
std::vector<ui::ImagePtr> switcherArtwork(const ui::DeviceProfile& device) {
  std::vector<ui::ImagePtr> pictures{screenWallpaper(device),
                                     artwork::wallpaper(kCardWallpaperWidth, kCardWallpaperHeight),
                                     iconImage(kHomeIconColor)};
  for (const AppLook& app : kApps) pictures.push_back(iconImage(app.color));
  for (const ui::Color& color : kGridColors) pictures.push_back(iconImage(color));
  return pictures;
}

// Calling staticClass() is enough, as its local static does the registering; further calls change
// nothing. The two scroll view classes are included so that they can be found by name before a
// card exists.
void registerSwitcherClasses() {
  SwitcherController::staticClass();
  IconController::staticClass();
  ScrollingViewController::staticClass();
  HomePageCellView::staticClass();
  WindowController::staticClass();
  itemScrollViewClass();
  cardRowScrollViewClass();
}

}  // namespace host
