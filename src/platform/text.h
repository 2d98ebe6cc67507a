#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestovar {

// Texts are strings of code page 437 bytes, exactly as the screen cells and files hold them.
using Text = std::string;

inline int Code(char c) { return static_cast<unsigned char>(c); }
inline char Char(int code) { return static_cast<char>(static_cast<unsigned char>(code)); }

// The two-character key text of an extended key: code 0 and the scan code.
inline Text ExtendedKey(int scanCode) { return Text{'\0', Char(scanCode)}; }

}  // namespace kestovar
