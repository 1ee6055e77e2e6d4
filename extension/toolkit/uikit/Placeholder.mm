// Stands in for the phone's toolkit until it is written: proves that compiling, linking, signing and
// packing work with the project's own declarations and stubs.
#include "toolkit/uikit/declarations/AddressBook.h"
#include "toolkit/uikit/declarations/Substrate.h"
#include "toolkit/uikit/declarations/System.h"
#include "toolkit/uikit/declarations/UIKit.h"

@interface TapdeckView : UIScrollView
@end
@implementation TapdeckView
@end

@interface ContactButton : UIButton
@end
@implementation ContactButton
@end

@interface ContactView : UIView
@end
@implementation ContactView
@end

namespace {

IMP gPreviousInit;

id replacedInit(id self, SEL cmd) {
  id controller = reinterpret_cast<id (*)(id, SEL)>(gPreviousInit)(self, cmd);
  TapdeckView* slider = [[TapdeckView alloc] initWithFrame:[UIScreen mainScreen].bounds];
  [UIView animateWithDuration:0.3 animations:^{ slider.alpha = arc4random() % 2; }];
  ABAddressBookRef book = ABAddressBookCreateWithOptions(nullptr, nullptr);
  if (book) CFRelease(book);
  NSLog(@"[-] Tapdeck : TapdeckView added.");
  return controller;
}

__attribute__((constructor)) void tapdeckLoaded() {
  MSHookMessageEx(objc_getClass("SBAppSliderController"), sel_registerName("init"),
                  reinterpret_cast<IMP>(replacedInit), &gPreviousInit);
}

}  // namespace
