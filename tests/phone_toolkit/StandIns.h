/*
 * Lets Objective-C code written against UIKit run on the platform's C++ objects. Property list
 * values enter through objectOfValue and come out as strings, numbers and collections; colours,
 * images, URLs and views give their platform object back through accessors such as color, image,
 * url and platformView. For views the way back is viewOf:, which lets a test that holds a platform
 * view reach its Objective-C counterpart. The switcher classes at the end carry the selectors and
 * variables that an extension hooks or looks up by name, so those spellings are part of the
 * contract.
 */
#pragma once

// The Objective-C stand-ins of what the phone's toolkit (extension/toolkit/uikit/) calls: Foundation,
// UIKit, QuartzCore, the address book and the host's switcher classes. Each holds the platform's object
// (platform/) and forwards to it, so that the phone's toolkit and the stand-in's drive the same views,
// animations, timers, property lists and address book. Only the test's Objective-C++ files include it.
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "addressbook/ABAddressBook.h"
#include "foundation/Timer.h"
#include "foundation/URL.h"
#include "foundation/Value.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/View.h"

// With bool, any nonzero number converts to true; a signed char would keep the low byte only,
// turning 256 into NO.
typedef bool BOOL;
#define YES true
#define NO false
#define nil nullptr
typedef long NSInteger;
typedef unsigned long NSUInteger;
typedef double NSTimeInterval;
// Double on every target, so coordinates reach the platform's double geometry unrounded. As a
// float, 0.1 would show up in a ten-digit tree dump as 0.1000000015.
typedef double CGFloat;
struct CGPoint {
  CGFloat x;
  CGFloat y;
};
struct CGSize {
  CGFloat width;
  CGFloat height;
};
struct CGRect {
  CGPoint origin;
  CGSize size;
};

extern "C" {
// C linkage is needed for these to bind to the runtime library's unmangled symbols.
Class object_getClass(id object);
const char* class_getName(Class cls);
const char* sel_getName(SEL selector);
SEL sel_registerName(const char* name);
}

// The attribute tells the compiler that the missing superclass is intended. The isa field must
// stay first, since the runtime finds an object's class by reading its first word.
__attribute__((objc_root_class))
@interface NSObject {
  Class isa;
}
+ (id)alloc;
+ (id)new;
+ (Class)class;
- (id)init;
- (Class)class;
- (id)retain;
- (void)release;
- (id)autorelease;
- (void)dealloc;
- (BOOL)isKindOfClass:(Class)cls;
- (BOOL)respondsToSelector:(SEL)name;
- (id)description;
// By Cocoa convention alloc, new and retain give the caller a reference to balance with release,
// while convenience constructors such as stringWithText: return an object the caller does not own.
// Use the result of init rather than that of alloc, because init may return another object.
@end

// --- Foundation ---

// Text. Its number readers read as the phone's Foundation documents them (see NSString.mm).
@interface NSString : NSObject
+ (instancetype)stringWithText:(const std::string&)text;
- (instancetype)initWithUTF8String:(const char*)text;
- (instancetype)initWithBytes:(const void*)bytes length:(NSUInteger)length encoding:(NSUInteger)encoding;
- (std::string)stdString;
- (const char*)UTF8String;
- (NSUInteger)lengthOfBytesUsingEncoding:(NSUInteger)encoding;
- (NSString*)uppercaseString;
- (BOOL)boolValue;
- (float)floatValue;
- (int)intValue;
- (NSInteger)integerValue;
// Lengths here are bytes in the given encoding, not characters: "ß" counts as 2 in UTF-8.
@end

// A string the compiler lays out itself: the class pointer, the bytes and their count.
@interface NSConstantString : NSString {
  const char* _bytes;
  unsigned int _length;
}
// The compiler writes literals in this layout without running an initialiser, so the order and
// types of the fields are fixed. A field added to NSObject or NSString would shift them: with
// 8-byte pointers isa is at 0, _bytes at 8 and _length at 16.
@end

@interface NSNumber : NSObject
+ (instancetype)numberWithValue:(foundation::ValuePtr)value;
- (foundation::ValuePtr)value;
- (BOOL)boolValue;
- (float)floatValue;
- (int)intValue;
- (NSInteger)integerValue;
- (const char*)objCType;
- (double)doubleValue;
- (long long)longLongValue;
@end

@interface NSData : NSObject
+ (instancetype)dataWithBytes:(std::shared_ptr<const std::vector<uint8_t>>)bytes;
- (std::shared_ptr<const std::vector<uint8_t>>)bytes;
// The bytes come back as a shared pointer to a constant vector, not Foundation's raw pointer, so a
// holder keeps them alive without keeping the NSData.
@end

@interface NSArray : NSObject
+ (instancetype)arrayWithContentsOfFile:(NSString*)path;
+ (instancetype)arrayWithObjects:(std::vector<id>)objects;
- (NSUInteger)count;
- (id)objectAtIndex:(NSUInteger)index;
// arrayWithObjects: takes one vector here, unlike Foundation's nil-terminated argument list under
// the same selector.
@end

@interface NSMutableArray : NSArray
+ (instancetype)arrayWithCapacity:(NSUInteger)capacity;
- (void)addObject:(id)object;
@end

@interface NSDictionary : NSObject
+ (instancetype)dictionary;
+ (instancetype)dictionaryWithContentsOfFile:(NSString*)path;
- (NSUInteger)count;
- (id)objectForKey:(id)key;
- (NSArray*)allKeys;
@end

@interface NSMutableDictionary : NSDictionary
- (void)setObject:(id)object forKey:(id)key;
@end

@interface NSURL : NSObject
+ (instancetype)URLWithString:(NSString*)text;
- (foundation::URLPtr)url;
@end

@interface NSTimer : NSObject
+ (NSTimer*)scheduledTimerWithTimeInterval:(NSTimeInterval)seconds
                                    target:(id)target
                                  selector:(SEL)selector
                                  userInfo:(id)userInfo
                                   repeats:(BOOL)repeats;
- (void)invalidate;
@end

// The Objective-C object of a platform value (nil for none): strings, numbers, data, arrays and
// dictionaries, their elements made alike.
id objectOfValue(const foundation::ValuePtr& value);

// --- QuartzCore and UIKit ---

@interface CALayer : NSObject
+ (instancetype)layer;
+ (instancetype)layerOf:(std::shared_ptr<ui::Layer>)layer;
@property(nonatomic) CGRect frame;
// A strong property retains what it is given, so the void* from UIImage's CGImage must point to an
// Objective-C object when it is cast and stored here.
@property(nonatomic, strong) id contents;
// The layer owns its mask; a mask that led back to this layer would form a retain cycle.
@property(nonatomic, strong) CALayer* mask;
@end

@interface UIColor : NSObject
+ (UIColor*)whiteColor;
+ (UIColor*)blackColor;
+ (UIColor*)grayColor;
+ (UIColor*)colorWithRed:(CGFloat)red green:(CGFloat)green blue:(CGFloat)blue alpha:(CGFloat)alpha;
- (ui::Color)color;
@end

@interface UIFont : NSObject
+ (UIFont*)systemFontOfSize:(CGFloat)size;
- (CGFloat)pointSize;
@end

@interface UIImage : NSObject
+ (UIImage*)imageWithContentsOfFile:(NSString*)path;
+ (UIImage*)imageWithData:(NSData*)data;
- (ui::ImagePtr)image;
- (void*)CGImage;
@end

@interface UIView : NSObject
+ (void)animateWithDuration:(NSTimeInterval)duration animations:(void (^)(void))animations;
+ (void)animateWithDuration:(NSTimeInterval)duration
                      delay:(NSTimeInterval)delay
     usingSpringWithDamping:(CGFloat)damping
      initialSpringVelocity:(CGFloat)velocity
                    options:(NSUInteger)options
                 animations:(void (^)(void))animations
                 completion:(void (^)(BOOL finished))completion;
// The Objective-C view of a platform view (nil when it was made by other code).
+ (UIView*)viewOf:(const ui::View*)view;
- (instancetype)initWithFrame:(CGRect)frame;
- (std::shared_ptr<ui::View>)makeViewWithFrame:(CGRect)frame;
- (std::shared_ptr<ui::View>)platformView;
@property(nonatomic) CGRect frame;
// In UIKit the centre is tied to the frame: {10, 20, 100, 40} has its centre at (60, 40), and
// setting the centre moves the view without resizing it.
@property(nonatomic) CGPoint center;
@property(nonatomic) CGFloat alpha;
@property(nonatomic) NSInteger tag;
@property(nonatomic, strong) UIColor* backgroundColor;
@property(nonatomic, readonly) CALayer* layer;
@property(nonatomic, readonly) UIView* superview;
@property(nonatomic, readonly) NSArray* subviews;
- (void)addSubview:(UIView*)view;
- (void)removeFromSuperview;
- (BOOL)isAccessibilityElement;
- (void)setIsAccessibilityElement:(BOOL)element;
- (NSString*)accessibilityLabel;
- (void)setAccessibilityLabel:(NSString*)label;
@end

@interface UIScrollView : UIView
@property(nonatomic) CGPoint contentOffset;
@property(nonatomic) CGSize contentSize;
// The named getter makes the selectors isScrollEnabled and setScrollEnabled:, which matters to
// code that sends or hooks them by name.
@property(nonatomic, getter=isScrollEnabled) BOOL scrollEnabled;
@property(nonatomic) BOOL showsHorizontalScrollIndicator;
// Neither retained nor cleared when the delegate is freed, so it must be reset before the delegate
// goes. Retaining it would form a cycle with a controller that owns the scroll view.
@property(nonatomic, unsafe_unretained) id delegate;
@end

@interface UIControl : UIView
- (void)addTarget:(id)target action:(SEL)action forControlEvents:(NSUInteger)events;
- (void)sendActionsForControlEvents:(NSUInteger)events;
// Events are a bit mask, in which UIKit's touch up inside is 1 << 6, or 64.
@end

@interface UILabel : UIView
@property(nonatomic, copy) NSString* text;
@property(nonatomic, strong) UIColor* textColor;
@property(nonatomic, strong) UIFont* font;
@property(nonatomic) NSInteger textAlignment;
@end

@interface UIButton : UIControl
+ (instancetype)buttonWithType:(NSInteger)type;
- (void)setImage:(UIImage*)image forState:(NSUInteger)state;
- (void)setTitle:(NSString*)title forState:(NSUInteger)state;
- (void)setTitleColor:(UIColor*)color forState:(NSUInteger)state;
@property(nonatomic) BOOL adjustsImageWhenHighlighted;
@end

@interface UIScreen : NSObject
+ (UIScreen*)mainScreen;
@property(nonatomic, readonly) CGRect bounds;
@end

@interface UIApplication : NSObject
+ (UIApplication*)sharedApplication;
- (BOOL)openURL:(NSURL*)url;
@end

@interface UIViewController : NSObject
@property(nonatomic, strong) UIView* view;
- (void)loadView;
- (BOOL)isViewLoaded;
// In UIKit, reading view loads it on demand, while isViewLoaded asks without triggering loadView.
@end

// --- the host's switcher ---

@interface SBAppSliderItemScrollView : UIScrollView
@end
@interface SBAppSliderCardRowScrollView : UIScrollView
@end
@interface SBAppSliderHomePageCellView : UIView
- (void)_viewDismissing:(id)sender;
@end
@interface SBAppSliderIconController : UIViewController {
  UIScrollView* _scrollView;
}
- (UIScrollView*)scrollView;
// Keep the name _scrollView: host_test.cpp looks up a variable of that name on the host's
// scrolling controller through the runtime.
@end
@interface SBAppSliderScrollingViewController : UIViewController {
  UIScrollView* _scrollView;
}
- (UIScrollView*)scrollView;
- (void)scrollViewDidScroll:(UIScrollView*)scrollView;
@end
@interface SBAppSliderController : UIViewController
- (void)switcherWasPresented:(BOOL)animated;
- (void)switcherWillBeDismissed:(BOOL)animated;
- (long)_windowInterfaceOrientation;
- (void)_bringIconViewToFront;
- (void)setInterfaceOrientation:(int)orientation;
- (void)setScrolling:(SBAppSliderScrollingViewController*)scrolling icons:(SBAppSliderIconController*)icons;
// Argument and return types count as much as the selectors, since a hook calls the previous
// implementation through a function pointer of fixed type. Note the long returned by
// _windowInterfaceOrientation beside the int taken by setInterfaceOrientation:.
@end
@interface SBAppSliderWindowController : NSObject
- (void)setRootViewController:(UIViewController*)controller;
- (UIView*)window;
@end
