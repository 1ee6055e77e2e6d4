/*
 * Plays the life of the app switcher on a simulated device. The constructor resets the shared run
 * loop, animator, log and screen, then loads the extension libraries; start() builds the
 * controllers and links their views, and present(), dismiss() and the drag and scroll calls start
 * the switcher first if needed. Messages an extension may hook go through rt::msgSend, while
 * geometry and state are set by plain C++ calls. User actions open a new run loop turn before they
 * touch anything, and layout() sizes both rows from the window's bounds.
 */
#include "host/Host.h"

#include "foundation/DeviceRoot.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "runtime/Runtime.h"
#include "ui/Animator.h"
#include "ui/Application.h"
#include "ui/Screen.h"

namespace host {

using foundation::Rect;

// The order matters: the shared state is cleared before the libraries load, so what their
// initialisers schedule or log is kept, and the switcher classes are registered first so that the
// initialisers find them. The layers must be set before the load, which reads the device's folder.
// An unknown device name leaves the main screen's device as it was.
Host::Host(HostOptions options) : options_(std::move(options)) {
  foundation::RunLoop::main().reset();
  ui::Animator::shared().reset();
  foundation::Log::shared().clear();
  ui::Application::shared().clearOpenedURLs();
  if (const ui::DeviceProfile* device = ui::Screen::deviceNamed(options_.device)) {
    ui::Screen::main().setDevice(*device);
  }
  foundation::DeviceRoot::shared().setLayers(options_.layers);
  registerSwitcherClasses();
  libraries_ = loadExtensionLibraries();
  windowController_ = rt::make<WindowController>();
}

namespace {

const ui::DeviceProfile& deviceOrMain(const std::string& name) {
  const ui::DeviceProfile* device = ui::Screen::deviceNamed(name);
  return device ? *device : ui::Screen::main().device();
}

}  // namespace

void Host::prepareProcess(const HostOptions& options) {
  registerSwitcherClasses();
  switcherArtwork(deviceOrMain(options.device));
  preloadExtensionLibraries(options.layers);
}

void Host::drawPictures(const std::string& device) {
  for (const ui::ImagePtr& picture : switcherArtwork(deviceOrMain(device))) {
    if (picture) picture->pixels();
  }
}

// The body runs before the members are released, so the timers and animations go while the
// controllers and views still exist.
Host::~Host() {
  // Animations and timers hold views and targets of this device; let them go with it.
  foundation::RunLoop::main().reset();
  ui::Animator::shared().reset();
}

// A hooked init may answer another object, so its result is what counts; a result that is not a
// SwitcherController falls back to the allocated one.
std::shared_ptr<SwitcherController> Host::makeSwitcherController() {
  auto allocated = rt::make<SwitcherController>();
  rt::Object* initialised = rt::msgSend<rt::Object*>(allocated.get(), rt::sel_registerName("init"));
  auto controller = rt::ref(rt::as_if<SwitcherController>(initialised));
  if (!controller) controller = allocated;
  controller->setInterfaceOrientation(orientation_);
  return controller;
}

void Host::start() {
  if (started_) return;
  // Set before anything is built, so a nested call from a hook returns at once instead of building
  // a second switcher.
  started_ = true;
  foundation::RunLoop::main().beginTurn();
  switcher_ = makeSwitcherController();
  icons_ = rt::make<IconController>();
  // Asking for the view runs loadView, which stores the scroll view that layout() reads later.
  icons_->view();
  scrolling_ = rt::make<ScrollingViewController>();
  scrolling_->view();
  switcher_->setChildren(scrolling_, icons_);
  rt::msgSend<void, rt::Object*>(windowController_.get(), rt::sel_registerName("setRootViewController:"),
                                 switcher_.get());
  layout();
}

void Host::present() {
  // start() opens a turn on its first call only, so later presentations need this one.
  foundation::RunLoop::main().beginTurn();
  start();
  rt::msgSend<void, bool>(switcher_.get(), rt::sel_registerName("switcherWasPresented:"), true);
}

void Host::dismiss(DismissOrder order) {
  foundation::RunLoop::main().beginTurn();
  start();
  auto cards = scrolling_->cards();
  ui::ViewPtr homeCell;
  // The home-screen card comes first, and its first subview is the face that has the
  // _viewDismissing: method.
  if (!cards.empty() && !cards.front()->subviewList().empty()) homeCell = cards.front()->subviewList().front();
  auto sendControllerDismissal = [&] {
    rt::msgSend<void, bool>(switcher_.get(), rt::sel_registerName("switcherWillBeDismissed:"), true);
  };
  auto sendCellDismissal = [&] {
    rt::msgSend<void, rt::Object*>(homeCell.get(), rt::sel_registerName("_viewDismissing:"), nullptr);
  };
  if (order == DismissOrder::ControllerFirst) {
    sendControllerDismissal();
    sendCellDismissal();
  } else {
    sendCellDismissal();
    sendControllerDismissal();
  }
}

void Host::newRootViewController() {
  foundation::RunLoop::main().beginTurn();
  start();
  auto next = makeSwitcherController();
  // The rows are handed over with their scroll offsets and frames, so no layout() follows; the
  // presented state is copied before the window sees the new controller.
  next->setChildren(scrolling_, icons_);
  next->setPresented(switcher_->isPresented());
  switcher_ = next;
  rt::msgSend<void, rt::Object*>(windowController_.get(), rt::sel_registerName("setRootViewController:"),
                                 switcher_.get());
}

void Host::dragCard(double offset) {
  foundation::RunLoop::main().beginTurn();
  start();
  auto cards = scrolling_->cards();
  if (cards.size() < 2) return;
  cards[1]->setContentOffset({cards[1]->contentOffset().x, offset});
}

void Host::scrollCards(double offset) {
  foundation::RunLoop::main().beginTurn();
  start();
  if (auto row = scrolling_->scrollView()) row->setContentOffset({offset, row->contentOffset().y});
}

void Host::rotate(int orientation) {
  foundation::RunLoop::main().beginTurn();
  orientation_ = orientation;
  // Before start() there is no controller yet; makeSwitcherController() passes on the stored
  // orientation later.
  if (switcher_) switcher_->setInterfaceOrientation(orientation);
  window().setInterfaceOrientation(orientation);
  layout();
}

ui::ViewPtr Host::tap(const foundation::Point& point) {
  foundation::RunLoop::main().beginTurn();
  return window().tap(point, now());
}

void Host::advance(double seconds) { foundation::RunLoop::main().advance(seconds); }

double Host::now() const { return foundation::RunLoop::main().now(); }

ui::ViewPtr Host::container() const {
  // Checked first so that asking for the container does not load the view.
  if (!scrolling_ || !scrolling_->isViewLoaded()) return nullptr;
  return scrolling_->view();
}

void Host::layout() {
  if (!started_) return;
  foundation::Size size = window().bounds().size;
  bool landscape = orientation_ >= 3;
  double top = landscape ? 34 : 100;
  double iconsHeight = landscape ? 90 : 120;
  // In portrait, a 320 by 568 window gives 568 - 100 - 120 = 348.
  double containerHeight = size.height - top - iconsHeight;
  scrolling_->view()->setFrame(Rect(0, top, size.width, containerHeight));
  icons_->view()->setFrame(Rect(0, size.height - iconsHeight, size.width, iconsHeight));

  double cardWidth = landscape ? size.width * 0.34 : size.width * 0.58;
  // In landscape the cards leave room above the icons for a container moved down by an extension's row.
  double cardHeight = containerHeight - (landscape ? 82 : 16);
  double gap = landscape ? 24 : 18;
  // Centres the first card at offset 0. With a width of 320 in portrait, the card is 185.6 wide,
  // the margin 67.2 and the step from card to card 203.6.
  double margin = (size.width - cardWidth) / 2;
  auto row = scrolling_->scrollView();
  row->setFrame(Rect(0, 0, size.width, containerHeight));
  auto cards = scrolling_->cards();
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const auto& card = cards[i];
    double x = margin + static_cast<double>(i) * (cardWidth + gap);
    card->setFrame(Rect(x, 8, cardWidth, cardHeight));
    card->setContentSize({cardWidth, cardHeight * 2});
    for (const ui::ViewPtr& content : card->subviewList()) {
      content->setFrame(Rect(0, 0, cardWidth, cardHeight));
      for (const ui::ViewPtr& part : content->subviewList()) {
        foundation::Rect f = part->frame();
        part->setFrame(Rect(f.x(), f.y(), cardWidth, f.height()));
      }
    }
  }
  // The last gap is taken off so that the last card can be centred too: five cards at a width of
  // 320 give 134.4 + 1018 - 18 = 1134.4.
  row->setContentSize({margin * 2 + static_cast<double>(cards.size()) * (cardWidth + gap) - gap, containerHeight});

  auto iconRow = icons_->scrollView();
  iconRow->setFrame(Rect(0, 0, size.width, iconsHeight));
  auto icons = iconRow->subviews();
  double iconSide = landscape ? 50 : 60;
  for (std::size_t i = 0; i < icons.size(); ++i) {
    // Icon i shares its centre with card i, and both rows get the same content width, so equal
    // offsets keep them aligned.
    double centerX = margin + cardWidth / 2 + static_cast<double>(i) * (cardWidth + gap);
    icons[i]->setFrame(Rect(centerX - iconSide / 2, (iconsHeight - iconSide) / 2 - 8, iconSide, iconSide));
    for (const ui::ViewPtr& letter : icons[i]->subviewList()) letter->setFrame(Rect(0, 0, iconSide, iconSide));
  }
  iconRow->setContentSize({row->contentSize().width, iconsHeight});
}

}  // namespace host
