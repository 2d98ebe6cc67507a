#pragma once

#include <string>
#include <string_view>

namespace kestovar {

// A name's bytes as text that turns back into them: well-formed UTF-8 stays as it is (escaped
// false); otherwise (escaped true) each byte outside a well-formed sequence is written as a
// backslash, x and two hexadecimal digits, and a backslash as two.
struct EscapedBytes {
  std::string text;
  bool escaped = false;
};
EscapedBytes EscapeBytes(std::string_view bytes);

// UTF-8 where no control character stands (each becomes U+FFFD), for the items of a list and
// the texts of a markup: the names of a damaged directory may hold any.
std::string PrintableText(std::string_view utf8);

// The serial number as DIR shows it: "1A2B-3C4D".
std::string SerialText(unsigned serial);

}  // namespace kestovar
