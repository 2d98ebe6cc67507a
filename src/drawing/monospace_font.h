#pragma once

#include <cairo.h>

#include <array>
#include <string>

namespace kestovar::drawing {

// DejaVu Sans Mono, found through fontconfig, with the printer's characters (the PC 437
// character table) looked up in it once.
class MonospaceFont {
 public:
  MonospaceFont();  // throws DrawingError when the font is not installed
  ~MonospaceFont();
  MonospaceFont(const MonospaceFont&) = delete;
  MonospaceFont& operator=(const MonospaceFont&) = delete;

  cairo_font_face_t* Face() const { return face_; }
  // Fractions of the em: the advance of every glyph and the height of a capital.
  double Advance() const { return advance_; }
  double CapHeight() const { return capHeight_; }
  unsigned long GlyphOf(int code) const { return glyphs_[code]; }
  const std::string& Utf8Of(int code) const { return texts_[code]; }

 private:
  cairo_font_face_t* face_ = nullptr;
  double advance_ = 0.6;
  double capHeight_ = 0.73;
  std::array<unsigned long, 256> glyphs_{};
  std::array<std::string, 256> texts_;
};

inline constexpr const char* kFontFamily = "DejaVu Sans Mono";

}  // namespace kestovar::drawing
