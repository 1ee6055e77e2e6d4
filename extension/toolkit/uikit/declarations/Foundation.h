#pragma once

// What the extension calls of Foundation, and the root class NSObject (which libobjc provides).
#ifdef TAPDECK_WITH_SDK
// Built with the phone's SDK (TAPDECK_PHONE_SDK): its own headers instead.
#import <Foundation/Foundation.h>
#else

#include "toolkit/uikit/declarations/CoreGraphics.h"
#include "toolkit/uikit/declarations/ObjcRuntime.h"

typedef double NSTimeInterval;
typedef uint16_t unichar;

enum : NSUInteger { NSUTF8StringEncoding = 4 };

struct NSRange {
  NSUInteger location;
  NSUInteger length;
};

__attribute__((objc_root_class))
@interface NSObject {
  Class isa;
}
+ (instancetype)alloc;
+ (instancetype)new;
+ (Class)class;
- (instancetype)init;
- (Class)class;
- (BOOL)isKindOfClass:(Class)cls;
- (BOOL)isEqual:(id)object;
- (NSUInteger)hash;
- (id)description;
@end

@class NSArray;
@class NSCharacterSet;

@interface NSString : NSObject
+ (instancetype)stringWithFormat:(NSString*)format, ...;
- (instancetype)initWithBytes:(const void*)bytes length:(NSUInteger)length encoding:(NSUInteger)encoding;
- (NSUInteger)length;
- (unichar)characterAtIndex:(NSUInteger)index;
- (const char*)UTF8String;
- (NSUInteger)lengthOfBytesUsingEncoding:(NSUInteger)encoding;
- (BOOL)isEqualToString:(NSString*)other;
- (NSString*)uppercaseString;
- (NSArray*)componentsSeparatedByCharactersInSet:(NSCharacterSet*)separators;
- (BOOL)boolValue;
- (float)floatValue;
- (double)doubleValue;
- (int)intValue;
- (NSInteger)integerValue;
@end

@interface NSNumber : NSObject
+ (NSNumber*)numberWithBool:(BOOL)value;
+ (NSNumber*)numberWithInt:(int)value;
+ (NSNumber*)numberWithInteger:(NSInteger)value;
+ (NSNumber*)numberWithDouble:(double)value;
- (BOOL)boolValue;
- (float)floatValue;
- (double)doubleValue;
- (int)intValue;
- (NSInteger)integerValue;
@end

@interface NSArray : NSObject
+ (instancetype)array;
+ (instancetype)arrayWithContentsOfFile:(NSString*)path;
- (NSUInteger)count;
- (id)objectAtIndex:(NSUInteger)index;
- (NSString*)componentsJoinedByString:(NSString*)separator;
@end

@interface NSMutableArray : NSArray
+ (instancetype)arrayWithCapacity:(NSUInteger)capacity;
- (void)addObject:(id)object;
- (void)removeAllObjects;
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
+ (instancetype)dataWithBytes:(const void*)bytes length:(NSUInteger)length;
+ (instancetype)dataWithContentsOfFile:(NSString*)path;
- (NSUInteger)length;
- (const void*)bytes;
@end

@interface NSCharacterSet : NSObject
+ (NSCharacterSet*)whitespaceCharacterSet;
- (BOOL)characterIsMember:(unichar)character;
@end

@interface NSURL : NSObject
+ (instancetype)URLWithString:(NSString*)text;
- (NSString*)absoluteString;
@end

@interface NSTimer : NSObject
+ (NSTimer*)scheduledTimerWithTimeInterval:(NSTimeInterval)seconds
                                    target:(id)target
                                  selector:(SEL)selector
                                  userInfo:(id)userInfo
                                   repeats:(BOOL)repeats;
- (void)invalidate;
- (BOOL)isValid;
@end

extern "C" {

// Writes one line to the system log.
void NSLog(NSString* format, ...);

}  // extern "C"

#endif  // TAPDECK_WITH_SDK
