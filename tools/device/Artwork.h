#pragma once

#include "ui/Image.h"

// The pictures of the extension's install and of the sample device, drawn by code.
namespace device::artwork {

enum class Glyph { Camera, Handset, SpeechBubble, Envelope };

// A circle filling the square: opaque inside, transparent outside, with an anti-aliased edge.
ui::ImagePtr mask(int sidePixels);
// A white symbol on a coloured circle, side in points at the scale.
ui::ImagePtr optionImage(Glyph glyph, double sidePoints, double scale);
// A simple portrait (a face on a gradient); variant picks the colours.
ui::ImagePtr portrait(int sidePixels, int variant);

}  // namespace device::artwork
