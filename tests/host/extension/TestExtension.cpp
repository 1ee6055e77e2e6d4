// A small extension for the host's tests: its load-time initialiser hooks the switcher's presentation,
// and the hook logs each call after running the host's own implementation.
#include "foundation/Log.h"
#include "runtime/Hooking.h"

namespace {

rt::Implementation<void, bool> previousPresented;

void presented(rt::Object* self, rt::SEL cmd, bool animated) {
  previousPresented(self, cmd, animated);
  foundation::NSLog(animated ? "test extension: presented (animated)" : "test extension: presented");
}

__attribute__((constructor)) void loaded() {
  rt::MSHookMessageEx(rt::objc_getClass("SBAppSliderController"), rt::sel_registerName("switcherWasPresented:"),
                      &presented, &previousPresented);
  foundation::NSLog("test extension: loaded");
}

}  // namespace
