#pragma once

#include "ui/Color.h"
#include "ui/Image.h"

// The host's own pictures, drawn by code the first time they are shown: the switcher's wallpaper and
// the app icons.
namespace host::artwork {

// A soft diagonal gradient with two faint glows, width by height pixels.
ui::ImagePtr wallpaper(int width, int height);
// A rounded square of the colour, lighter at the top, on a transparent ground; side by side pixels.
ui::ImagePtr appIcon(const ui::Color& color, int side);

}  // namespace host::artwork
