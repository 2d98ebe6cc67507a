#pragma once

#include <map>
#include <optional>
#include <string>

namespace kestovar {

// The terminal's own line-drawing set, as terminfo gives it.
struct LineDrawingSet {
  std::string enter;  // smacs
  // enacs: what some terminals need before the set can be entered; sent once, before the
  // first entry
  std::string enable;
  std::string exit;   // rmacs
  std::string pairs;  // acsc: for each glyph it has, the VT100 line-drawing key, then its byte
};

// How the terminal is sent a glyph of the screen: in the locale's character set, else, for the
// box and line characters, in the terminal's line-drawing set (a double line as a single one,
// which is the nearest the set has), else an arrow as the nearest plain character ("^ v < >")
// and anything else as "?". It keeps track of whether the terminal is in
// the line-drawing set, so that a run of frame characters enters it only once.
class GlyphEncoding {
 public:
  // A glyph's bytes in the locale's character set; empty when the set lacks it.
  using LocaleEncoder = std::string (*)(char32_t);

  GlyphEncoding(LocaleEncoder encode, LineDrawingSet lineDrawing = {});

  // Appends the glyph's bytes to out, entering or leaving the line-drawing set as it needs.
  void Put(char32_t glyph, std::string& out);
  // Resetting the attributes takes the terminal out of the line-drawing set.
  void AttributesReset() { inLineDrawing_ = false; }
  // Something else wrote to the terminal: which set it is in is not known.
  void Forget() { inLineDrawing_.reset(); }
  // The bytes that take the terminal out of the line-drawing set if it may be in it.
  std::string Leave();

 private:
  LocaleEncoder encode_;
  LineDrawingSet lineDrawing_;
  std::map<char, char> terminalBytes_;  // VT100 key -> the terminal's byte for it
  std::optional<bool> inLineDrawing_ = false;
  bool enabled_ = false;
};

}  // namespace kestovar
