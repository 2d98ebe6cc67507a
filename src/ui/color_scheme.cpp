/*
 * Fills the shared colour record from one of two fixed tables. The whole record is assigned at
 * once, so entries of the two monitors never mix, even when it is chosen again.
 */
#include "ui/color_scheme.h"

#include "platform/platform.h"

namespace kestovar {
namespace {

constexpr ColorScheme kColourMonitor{.white = 7,
                                     .black = 0,
                                     .blue = 1,
                                     .cyan = 3,
                                     .red = 4,
                                     .lightGreen = 10,
                                     .lightRed = 12,
                                     .yellow = 14,
                                     .brightWhite = 15,
                                     .brightWhiteBlinking = 31,
                                     .displayMemory = Platform::kColourSegment};

// Blue and red fall to 0 like black, and the other colours to 7 like white, so on this monitor
// just the bright and blinking whites stand out from plain text.
constexpr ColorScheme kMonochromeMonitor{.white = 7,
                                         .black = 0,
                                         .blue = 0,
                                         .cyan = 7,
                                         .red = 0,
                                         .lightGreen = 7,
                                         .lightRed = 7,
                                         .yellow = 7,
                                         .brightWhite = 15,
                                         .brightWhiteBlinking = 31,
                                         .displayMemory = Platform::kMonochromeSegment};

}  // namespace

void ChooseColorScheme(const Text& monitorParam, ColorScheme& colours) {
  colours = monitorParam == "C" ? kColourMonitor : kMonochromeMonitor;
}

// A monochrome display passes on an empty text in place of the parameter; as that is not "C", the
// monochrome table is taken.
void ChooseColorScheme(const Platform& platform, const Text& monitorParam, ColorScheme& colours) {
  ChooseColorScheme(platform.MonochromeDisplay() ? Text() : monitorParam, colours);
}

}  // namespace kestovar
