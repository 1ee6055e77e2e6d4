#pragma once

// What the extension calls of QuartzCore: a layer with contents, used as a view's mask.
// Built with the phone's SDK (TAPDECK_PHONE_SDK), phone.sh includes its headers ahead of each file instead.
#ifndef TAPDECK_WITH_SDK

#include "toolkit/uikit/declarations/Foundation.h"

@interface CALayer : NSObject
+ (instancetype)layer;
@property(nonatomic) CGRect frame;
// An image's bitmap (a CGImageRef bridged to id); by default it is stretched over the whole frame.
@property(nonatomic, strong) id contents;
@property(nonatomic, strong) CALayer* mask;
@end

#endif  // TAPDECK_WITH_SDK
