#pragma once

// What the extension calls of Foundation, and the root class NSObject (which libobjc provides).
// Built with the phone's SDK (TAPDECK_PHONE_SDK), phone.sh includes its headers ahead of each file instead.
#ifndef TAPDECK_WITH_SDK

#include "toolkit/uikit/declarations/CoreGraphics.h"
#include "toolkit/uikit/declarations/ObjcRuntime.h"

typedef double NSTimeInterval;

enum : NSUInteger { NSUTF8StringEncoding = 4 };

// The attribute tells the compiler that having no superclass is intended.
__attribute__((objc_root_class))
@interface NSObject {
  Class isa;
}
+ (instancetype)alloc;
+ (Class)class;
- (instancetype)init;
- (BOOL)isKindOfClass:(Class)cls;
- (id)description;
@end

@interface NSString : NSObject
- (instancetype)initWithBytes:(const void*)bytes length:(NSUInteger)length encoding:(NSUInteger)encoding;
- (const char*)UTF8String;
- (NSUInteger)lengthOfBytesUsingEncoding:(NSUInteger)encoding;
- (NSString*)uppercaseString;
@end

@interface NSNumber : NSObject
- (const char*)objCType;
- (double)doubleValue;
- (long long)longLongValue;
@end

@interface NSArray : NSObject
+ (instancetype)arrayWithContentsOfFile:(NSString*)path;
- (NSUInteger)count;
- (id)objectAtIndex:(NSUInteger)index;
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

@interface NSData : NSObject
@end

@interface NSURL : NSObject
+ (instancetype)URLWithString:(NSString*)text;
@end

@interface NSTimer : NSObject
+ (NSTimer*)scheduledTimerWithTimeInterval:(NSTimeInterval)seconds
                                    target:(id)target
                                  selector:(SEL)selector
                                  userInfo:(id)userInfo
                                   repeats:(BOOL)repeats;
- (void)invalidate;
// A scheduled timer keeps its target alive until it is invalidated, so a repeating one must be
// invalidated before its target can go away.
@end

extern "C" {

// Writes one line to the system log.
void NSLog(NSString* format, ...);

}  // extern "C"

#endif  // TAPDECK_WITH_SDK
