/*
 * Converts between UTF-8 bytes and code points. Decoding splits the lead byte with ReadLead,
 * gathers six bits from each continuation byte and judges the finished value; one bad sequence
 * rejects the whole text. Encoding cuts a value back into the same groups of bits.
 */
#include "host/codepage/utf8.h"

namespace kestovar {
namespace {

// What a lead byte announces: how many continuation bytes follow, the value bits it carries
// and the smallest value that needs that many bytes.
struct Lead {
  int extra;
  char32_t bits;
  char32_t smallest;
};

std::optional<Lead> ReadLead(unsigned char byte) {
  if (byte < 0x80) return Lead{0, byte, 0};
  if ((byte & 0xE0) == 0xC0) return Lead{1, byte & 0x1Fu, 0x80};
  if ((byte & 0xF0) == 0xE0) return Lead{2, byte & 0x0Fu, 0x800};
  if ((byte & 0xF8) == 0xF0) return Lead{3, byte & 0x07u, 0x10000};
  return std::nullopt;
}

}  // namespace

// Stricter than ReadLead, which accepts 0xC0, 0xC1 and 0xF5 to 0xF7 and leaves DecodeUtf8 to
// refuse the value they lead to.
std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string characters;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = ReadLead(static_cast<unsigned char>(text[i]));
    // The last continuation byte must lie inside the text: a lead at index 2 with two more bytes
    // needs a size of at least 5.
    if (!lead || i + lead->extra >= text.size()) return std::nullopt;
    char32_t value = lead->bits;
    for (int k = 1; k <= lead->extra; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if ((byte & 0xC0) != 0x80) return std::nullopt;
      // For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
      value = (value << 6) | (byte & 0x3Fu);
    }
    // The bit patterns alone would let C1 BF through as 0x7F, which is below the 0x80 that two
    // bytes must reach.
    if (value < lead->smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return std::nullopt;
    }
    characters.push_back(value);
    i += 1 + lead->extra;
  }
  return characters;
}

void AppendUtf8(std::string& out, char32_t character) {
  const auto byte = [&out](char32_t value) { out.push_back(static_cast<char>(value)); };
  if (character < 0x80) {
    byte(character);
  } else if (character < 0x800) {
    byte(0xC0 | (character >> 6));
    byte(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    byte(0xE0 | (character >> 12));
    byte(0x80 | ((character >> 6) & 0x3F));
    byte(0x80 | (character & 0x3F));
  } else {
    byte(0xF0 | (character >> 18));
    byte(0x80 | ((character >> 12) & 0x3F));
    byte(0x80 | ((character >> 6) & 0x3F));
    byte(0x80 | (character & 0x3F));
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t character : text) AppendUtf8(out, character);
  return out;
}

}  // namespace kestovar
