/*
 * Lists the UIKit classes, properties and constants the extension uses, so that it compiles
 * without the SDK, while the behaviour comes from the system's UIKit at run time. UIView carries
 * geometry and nesting, UIControl adds targets and actions to it and UIButton builds on that,
 * while UIScrollView and UILabel extend UIView directly. The declared types decide how arguments
 * and results are passed, so a wrong one can compile and still break the call.
 */
#pragma once

// What the extension calls of UIKit.
// Built with the phone's SDK (TAPDECK_PHONE_SDK), phone.sh includes its headers ahead of each file instead.
#ifndef TAPDECK_WITH_SDK

#include "toolkit/uikit/declarations/Foundation.h"
#include "toolkit/uikit/declarations/QuartzCore.h"

typedef NSUInteger UIControlEvents;
typedef NSUInteger UIControlState;
typedef NSUInteger UIViewAnimationOptions;
typedef NSInteger UIButtonType;
typedef NSInteger NSTextAlignment;

// Events are bits of a mask, so several can be combined with |; this one is bit 6, the value 64.
enum : UIControlEvents { UIControlEventTouchUpInside = 1 << 6 };
enum : UIControlState { UIControlStateNormal = 0 };
enum : UIButtonType { UIButtonTypeCustom = 0 };
enum : NSTextAlignment { NSTextAlignmentCenter = 1 };

@class UIColor;

@interface UIView : NSObject
+ (void)animateWithDuration:(NSTimeInterval)duration animations:(void (^)(void))animations;
+ (void)animateWithDuration:(NSTimeInterval)duration
                      delay:(NSTimeInterval)delay
     usingSpringWithDamping:(CGFloat)damping
      initialSpringVelocity:(CGFloat)velocity
                    options:(UIViewAnimationOptions)options
                 animations:(void (^)(void))animations
                 completion:(void (^)(BOOL finished))completion;
- (instancetype)initWithFrame:(CGRect)frame;
@property(nonatomic) CGRect frame;
// Tied to the frame: in a view without a transform, origin (10, 20) and size 100 by 40 put the
// centre at (60, 40). Setting the centre moves the view and keeps its size.
@property(nonatomic) CGPoint center;
@property(nonatomic) CGFloat alpha;
@property(nonatomic) NSInteger tag;
@property(nonatomic, strong) UIColor* backgroundColor;
@property(nonatomic, readonly) CALayer* layer;
@property(nonatomic, readonly) UIView* superview;
@property(nonatomic, readonly) NSArray* subviews;
- (void)addSubview:(UIView*)view;
- (void)removeFromSuperview;
// UIKit's accessibility properties (declared for every object; the extension sets them on views).
- (BOOL)isAccessibilityElement;
- (void)setIsAccessibilityElement:(BOOL)element;
- (NSString*)accessibilityLabel;
- (void)setAccessibilityLabel:(NSString*)label;
@end

@interface UIScrollView : UIView
@property(nonatomic) CGPoint contentOffset;
@property(nonatomic) CGSize contentSize;
// The getter is renamed, so reading sends isScrollEnabled while writing still sends
// setScrollEnabled:.
@property(nonatomic, getter=isScrollEnabled) BOOL scrollEnabled;
@property(nonatomic) BOOL showsHorizontalScrollIndicator;
@end

@interface UIControl : UIView
- (void)addTarget:(id)target action:(SEL)action forControlEvents:(UIControlEvents)events;
// The control does not retain its target, so the target must be kept alive elsewhere while the
// control can still send the action.
@end

@class UIImage;
@class UIFont;

@interface UILabel : UIView
@property(nonatomic, copy) NSString* text;
@property(nonatomic, strong) UIColor* textColor;
@property(nonatomic, strong) UIFont* font;
@property(nonatomic) NSTextAlignment textAlignment;
@end

@interface UIButton : UIControl
+ (instancetype)buttonWithType:(UIButtonType)type;
- (void)setImage:(UIImage*)image forState:(UIControlState)state;
- (void)setTitle:(NSString*)title forState:(UIControlState)state;
- (void)setTitleColor:(UIColor*)color forState:(UIControlState)state;
@property(nonatomic) BOOL adjustsImageWhenHighlighted;
@end

@interface UIColor : NSObject
+ (UIColor*)whiteColor;
+ (UIColor*)blackColor;
+ (UIColor*)grayColor;
+ (UIColor*)colorWithRed:(CGFloat)red green:(CGFloat)green blue:(CGFloat)blue alpha:(CGFloat)alpha;
@end

@interface UIFont : NSObject
+ (UIFont*)systemFontOfSize:(CGFloat)size;
@end

@interface UIImage : NSObject
+ (UIImage*)imageWithContentsOfFile:(NSString*)path;
+ (UIImage*)imageWithData:(NSData*)data;
// The image lends this bitmap and hands over no count, so a caller must not release it, and must
// retain it to use it after the image is gone.
@property(nonatomic, readonly) CGImageRef CGImage;
@end

@interface UIScreen : NSObject
+ (UIScreen*)mainScreen;
// The screen's portrait width and height, whatever the interface orientation (iOS 7).
@property(nonatomic, readonly) CGRect bounds;
@end

@interface UIApplication : NSObject
+ (UIApplication*)sharedApplication;
- (BOOL)openURL:(NSURL*)url;
@end

@interface UIViewController : NSObject
@property(nonatomic, strong) UIView* view;
// Reading view on a controller whose view is not loaded yet makes UIKit load it.
@end

#endif  // TAPDECK_WITH_SDK
