#pragma once

#include <array>

#include "ui/program.h"

namespace kestovar {

// A colour of a preview page: a colour scheme entry, or a number fixed on every monitor.
struct ColourChoice {
  int ColorScheme::*entry = nullptr;
  int fixed = 0;

  int Of(const ColorScheme& scheme) const { return entry != nullptr ? scheme.*entry : fixed; }
};

constexpr ColourChoice SchemeColour(int ColorScheme::*entry) { return {entry, 0}; }
constexpr ColourChoice FixedColour(int number) { return {nullptr, number}; }

struct PreviewPage {
  static constexpr int kLines = 22;

  ColourChoice foreground;
  ColourChoice background;
  std::array<Text, kLines> lines;
};

// The menu titles ("- " and a name of at most 12 characters) and their pages, in menu order.
struct PreviewBook {
  static constexpr int kEntries = 7;

  std::array<Text, kEntries> titles;
  std::array<PreviewPage, kEntries> pages;
};

}  // namespace kestovar
