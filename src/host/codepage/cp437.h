#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestovar {

// The glyph a screen cell of this code shows: codes below 32 as their graphic symbols,
// code 0 as a blank.
char32_t Cp437Glyph(int code);

// The code a typed character has in code page 437, if it has one. Control characters are
// keys, not glyphs, and are left to the key decoding.
std::optional<int> Cp437Code(char32_t character);

// A host text, UTF-8, in code page 437: a character it lacks, and a control character,
// becomes '?'. A text that is not UTF-8 keeps only its ASCII characters.
std::string Cp437FromUtf8(std::string_view text);

}  // namespace kestovar
