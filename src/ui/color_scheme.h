#pragma once

#include "platform/text.h"

namespace kestovar {

// Colour entries, chosen together from the monitor type.
struct ColorScheme {
  int white = 0;
  int black = 0;
  int blue = 0;
  int cyan = 0;
  int red = 0;
  int lightGreen = 0;
  int lightRed = 0;
  int yellow = 0;
  int brightWhite = 0;
  int brightWhiteBlinking = 0;
  int displayMemory = 0;  // the monitor's display segment; this host has one cell store
};

class Platform;

// Exactly "C" selects the colour monitor's values, any other text the monochrome ones.
void ChooseColorScheme(const Text& monitorParam, ColorScheme& colours);
// The same on the display in use: one that must show no colour takes the monochrome values
// whatever the parameter says.
void ChooseColorScheme(const Platform& platform, const Text& monitorParam, ColorScheme& colours);

}  // namespace kestovar
