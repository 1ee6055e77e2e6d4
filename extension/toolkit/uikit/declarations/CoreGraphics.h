#pragma once

// Geometry in points as the phone's toolkit passes it. CGFloat is double on arm64 (float on 32-bit
// ARM), so a CGRect is four doubles and is returned in registers d0..d3 by objc_msgSend; nothing of
// CoreGraphics is called, only these types cross the boundary.
// Built with the phone's SDK (TAPDECK_PHONE_SDK), phone.sh includes its headers ahead of each file instead.
#ifndef TAPDECK_WITH_SDK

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

// A bitmap image, handed from an image to a layer's contents without being looked into.
typedef struct CGImage* CGImageRef;

#endif  // TAPDECK_WITH_SDK
