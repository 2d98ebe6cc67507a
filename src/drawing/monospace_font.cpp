#include "drawing/monospace_font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
#include <iconv.h>

#include <memory>

#include "drawing/drawing_error.h"

namespace kestovar::drawing {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

Pattern MatchFamily(const char* family) {
  Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(family)));
  if (!wanted) throw DrawingError("fontconfig cannot parse the font name");
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  Pattern found(FcFontMatch(nullptr, wanted.get(), &result));
  FcChar8* foundFamily = nullptr;
  // fontconfig always offers some font; only the one asked for has the right metrics.
  if (!found || FcPatternGetString(found.get(), FC_FAMILY, 0, &foundFamily) != FcResultMatch ||
      std::string(reinterpret_cast<const char*>(foundFamily)) != family) {
    throw DrawingError(std::string("the font ") + family +
                       " is not installed (Debian package fonts-dejavu-core)");
  }
  return found;
}

// The printer prints codes 128 to 255 from the PC's character table, code page 437.
std::array<std::string, 256> PrinterCharacters() {
  std::array<std::string, 256> texts;
  const iconv_t converter = iconv_open("UTF-8", "IBM437");
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open says it failed by (iconv_t)-1
  if (converter == reinterpret_cast<iconv_t>(-1)) throw DrawingError("no IBM437 converter");
  for (int code = 0x20; code < 0x100; ++code) {
    char in = static_cast<char>(code);
    char out[8] = {};
    char* inPointer = &in;
    char* outPointer = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<size_t>(-1)) {
      texts[code].assign(out, outPointer);
    }
  }
  iconv_close(converter);
  texts[0x7F] = "\u2302";  // the house, which iconv keeps as the control code
  return texts;
}

// The font file opened by a FreeType library of its own, which lives as long as the face that
// cairo makes of it: fonts drawn on several threads, each with its own, share no glyph cache
// and no lock. Hinted lightly, as fontconfig's defaults ask.
cairo_font_face_t* OwnFace(FcPattern* pattern) {
  FcChar8* file = nullptr;
  int index = 0;
  FcPatternGetString(pattern, FC_FILE, 0, &file);
  FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
  const std::string failure = "cairo cannot use the font " + std::string(kFontFamily);
  FT_Library library = nullptr;
  if (file == nullptr || FT_Init_FreeType(&library) != 0) throw DrawingError(failure);
  FT_Face face = nullptr;
  if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) != 0) {
    FT_Done_FreeType(library);
    throw DrawingError(failure);
  }
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_TARGET_LIGHT);
  static const cairo_user_data_key_t kFreeType{};
  const auto release = [](void* data) { FT_Done_FreeType(static_cast<FT_Library>(data)); };
  if (cairo_font_face_status(cairoFace) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(cairoFace, &kFreeType, library, release) !=
          CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(cairoFace);
    FT_Done_FreeType(library);  // and the face with it
    throw DrawingError(failure);
  }
  return cairoFace;
}

}  // namespace

MonospaceFont::MonospaceFont() : texts_(PrinterCharacters()) {
  const Pattern pattern = MatchFamily(kFontFamily);
  face_ = OwnFace(pattern.get());
  cairo_matrix_t unit;
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&unit);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(face_, &unit, &identity, options);
  cairo_font_options_destroy(options);
  for (int code = 0; code < 256; ++code) {
    if (texts_[code].empty()) continue;
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, texts_[code].c_str(), -1, &glyphs, &count,
                                         nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1) {
      glyphs_[code] = glyphs[0].index;
    }
    cairo_glyph_free(glyphs);
  }
  cairo_text_extents_t capital;
  cairo_glyph_t h{glyphs_['H'], 0, 0};
  cairo_scaled_font_glyph_extents(scaled, &h, 1, &capital);
  if (capital.height > 0) capHeight_ = capital.height;
  if (capital.x_advance > 0) advance_ = capital.x_advance;
  cairo_scaled_font_destroy(scaled);
}

MonospaceFont::~MonospaceFont() { cairo_font_face_destroy(face_); }

}  // namespace kestovar::drawing
