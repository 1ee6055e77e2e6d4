#pragma once

// The extension's three Objective-C classes on the phone. Their methods carry the names the host's
// tools and the buttons' actions send, and forward to the shared code (switcher/TapdeckView.h).
// Only Objective-C++ files of this folder include it.
#include "toolkit/TapdeckClasses.h"
#include "toolkit/uikit/declarations/UIKit.h"

@interface ContactButton : UIButton
- (void)setPhoneNumber:(id)number;
- (void)setKindOfCall:(id)kind;
- (void)setMailAdress:(id)mail;
- (id)getPhoneNumber;
- (id)getKindOfCall;
- (id)getMailAdress;
@end

@interface ContactView : UIView
- (void)setPosition:(CGPoint)position;
- (CGPoint)getOldPosition;
@end

@interface TapdeckView : UIScrollView
@end

namespace tk::uikit {

// The C++ handles of the classes' objects (nothing for nil). Inside namespace tk the bare names are
// the handles, so the Objective-C classes are named from the global namespace.
tk::ContactButton contactButton(::ContactButton* button);
tk::TapdeckView slider(::TapdeckView* slider);

}  // namespace tk::uikit
