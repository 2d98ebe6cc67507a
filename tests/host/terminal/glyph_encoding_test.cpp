/*
 * Checks how glyphs become terminal bytes through a fake locale encoder and a hand-written
 * line-drawing set. Encoded feeds a text glyph by glyph into one GlyphEncoding, which remembers
 * between calls whether the terminal is in the set, so expected bytes depend on what was put
 * before.
 */
#include "host/terminal/glyph_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace kestovar {
namespace {

// A Latin-1 locale: the first 256 code points, nothing of the box characters.
std::string Latin1(char32_t glyph) {
  // An empty string tells the encoding that the locale lacks the glyph.
  return glyph < 256 ? std::string(1, static_cast<char>(glyph)) : std::string();
}

// Knows one box glyph, which Xterm's set could draw too, so its case shows that the locale wins.
std::string Utf8Box(char32_t glyph) { return glyph == U'═' ? "\xe2\x95\x90" : Latin1(glyph); }

// xterm's line-drawing set.
LineDrawingSet Xterm() {
  // The strings enter the set, enable it, leave it and map it. The map is pairs, a standard key
  // and then the terminal's byte: with "qRlS", ═ has key q and goes out as R.
  return {"\x1b(0", "", "\x1b(B", "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~"};
}

// Does not leave the set at the end, so a text ending in a frame glyph has no closing sequence.
std::string Encoded(GlyphEncoding& glyphs, const std::u32string& text) {
  std::string out;
  for (const char32_t glyph : text) glyphs.Put(glyph, out);
  return out;
}

TEST(GlyphEncoding, TheLocaleFirstThenTheTerminalsLineDrawingThenAQuestionMark) {
  const struct {
    const char* what;
    GlyphEncoding::LocaleEncoder locale;
    LineDrawingSet terminal;
    std::u32string text;
    // Literals are split where a letter such as A would be read as another hex digit.
    std::string bytes;
  } cases[] = {
      {"a locale that has the glyph", Utf8Box, Xterm(), U"A═", "A\xe2\x95\x90"},
      {"a frame in the line-drawing set", Latin1, Xterm(), U"┌─┐│└┘", "\x1b(0lqkxmj"},
      {"double lines as single ones", Latin1, Xterm(), U"╔═╗║╚╝", "\x1b(0lqkxmj"},
      {"tees and crosses, mixed ones too", Latin1, Xterm(), U"╞╪╡┬┴", "\x1b(0tnuwv"},
      {"out of the set for a letter", Latin1, Xterm(), U"╡ A ╞", "\x1b(0u\x1b(B A \x1b(0t"},
      {"the terminal's own bytes", Latin1, {"\x0e", "", "\x0f", "qRlS"}, U"╔═", "\x0eSR"},
      {"a set enabled once, before its first use",
       Latin1,
       {"\x0e", "\x1b)0", "\x0f", "qq"},
       U"A══A═",
       "A\x1b)0\x0eqq\x0f"
       "A\x0eq"},
      {"a key the terminal lacks", Latin1, {"\x0e", "", "\x0f", "qR"}, U"═╗", "\x0eR\x0f?"},
      {"no line-drawing set", Latin1, {}, U"╔═A", "??A"},
      {"a glyph neither has", Latin1, Xterm(), U"☺", "?"},
      {"arrows neither has, as plain characters", Latin1, Xterm(), U"↑↓←→▲▼◄►↕", "^v<>^v<>?"},
      {"arrows the set has", Latin1, {"\x0e", "", "\x0f", "+>,<-^.v"}, U"→↑", "\x0e>^"},
      {"a locale glyph needs no set", Latin1, Xterm(), U"½°", "\xbd\xb0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new encoding for each case, since the enabling string goes out only once.
    GlyphEncoding glyphs(c.locale, c.terminal);
    EXPECT_EQ(Encoded(glyphs, c.text), c.bytes);
  }
}

TEST(GlyphEncoding, KnowsWhenTheTerminalHasLeftTheSet) {
  GlyphEncoding glyphs(Latin1, Xterm());
  EXPECT_EQ(glyphs.Leave(), "");
  EXPECT_EQ(Encoded(glyphs, U"═"), "\x1b(0q");
  // Still in the set from the call before, so no entering sequence.
  EXPECT_EQ(Encoded(glyphs, U"═"), "q");
  glyphs.AttributesReset();
  EXPECT_EQ(Encoded(glyphs, U"═"), "\x1b(0q");
  EXPECT_EQ(glyphs.Leave(), "\x1b(B");
  EXPECT_EQ(glyphs.Leave(), "");
  // Not known: the set is left or entered, whichever the next glyph needs.
  glyphs.Forget();
  // Leaves again although Leave had just done so, because Forget dropped that knowledge.
  EXPECT_EQ(Encoded(glyphs, U"A"), "\x1b(BA");
  glyphs.Forget();
  EXPECT_EQ(Encoded(glyphs, U"═"), "\x1b(0q");
}

}  // namespace
}  // namespace kestovar
