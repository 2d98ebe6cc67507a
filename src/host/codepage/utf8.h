#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestovar {

// The characters of a UTF-8 text; nullopt when it is not well-formed UTF-8 (overlong forms,
// surrogates and values beyond U+10FFFF included).
std::optional<std::u32string> DecodeUtf8(std::string_view text);

// The length of a well-formed UTF-8 sequence from its first byte; 0 for a byte that cannot
// begin one (a continuation byte, or a lead that could only start an overlong form or a value
// beyond U+10FFFF).
std::size_t Utf8SequenceLength(unsigned char lead);

// The UTF-8 form of a character, added to the end of out.
void AppendUtf8(std::string& out, char32_t character);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace kestovar
