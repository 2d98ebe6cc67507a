#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestovar::tools {

// The characters of a UTF-8 text; nullopt when it is not well-formed UTF-8 (overlong forms,
// surrogates and values beyond U+10FFFF included).
std::optional<std::u32string> DecodeUtf8(std::string_view text);

}  // namespace kestovar::tools
