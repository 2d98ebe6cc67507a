/*
 * Matches a name to its look, exactly and by case; others give nullopt.
 */
#include "drawing/drawing_options.h"

namespace kestovar::drawing {

std::optional<Look> FindLook(std::string_view name) {
  if (name == "font") return Look::kFont;
  if (name == "dots") return Look::kDots;
  return std::nullopt;
}

}  // namespace kestovar::drawing
