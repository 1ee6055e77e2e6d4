#pragma once

// The phone's toolkit (extension/toolkit/uikit/ with the shared code, the library `tapdeck_phone_toolkit`)
// driven by the host's switcher classes as Objective-C stand-ins: the same steps the simulated host
// takes, each the same message to the hooked methods. Plain C++, for the tests.
#include <memory>
#include <string>

#include "ui/ScrollView.h"

namespace phone {

// Loads the library (once a process); its initialiser hooks the switcher's classes.
void loadToolkit(const std::string& path);

class Switcher {
 public:
  // The switcher of a host in this orientation (1 and 2 portrait, 3 and 4 landscape).
  explicit Switcher(int orientation);
  ~Switcher();
  Switcher(const Switcher&) = delete;
  Switcher& operator=(const Switcher&) = delete;

  // The controller's init, both loadView and the window's root view controller.
  void start();
  void present();
  // The controller's dismissal, then the home card's.
  void dismiss();
  // The first app card dragged vertically to an offset.
  void dragCard(double offset);
  // The slider the extension drives (the newest in the root view), as the platform's view.
  std::shared_ptr<ui::ScrollView> slider() const;

 private:
  struct Objects;
  std::unique_ptr<Objects> objects_;
  int orientation_;
};

// The touch-up-inside actions of a button of the phone's toolkit, sent as a tap sends them.
void tap(const ui::View& button);
// The Objective-C class of the view of the phone's toolkit that the platform view stands for.
std::string className(const ui::View& view);

}  // namespace phone
