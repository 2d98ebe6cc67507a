#include "host/codepage/utf8.h"

#include <gtest/gtest.h>

namespace kestovar {
namespace {

// The edges of each lead range: the bytes just outside would start an overlong form, a value
// beyond U+10FFFF, or are continuation bytes.
TEST(Utf8, SequenceLengthFollowsTheLeadByte) {
  const struct {
    unsigned char lead;
    std::size_t length;
  } cases[] = {
      {0x00, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 0}, {0xC1, 0}, {0xC2, 2},
      {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF5, 0}, {0xFF, 0},
  };
  for (const auto& [lead, length] : cases) {
    EXPECT_EQ(Utf8SequenceLength(lead), length) << "lead " << int{lead};
  }
}

// Every well-formed character's encoding begins with a lead that announces its own length.
TEST(Utf8, EncodedCharactersAgreeWithTheirLeadByte) {
  for (const char32_t character :
       {U'A', U'\u00E9', U'\u07FF', U'\u0800', U'\uFFFD', U'\U00010000', U'\U0010FFFF'}) {
    const std::string bytes = EncodeUtf8(std::u32string(1, character));
    EXPECT_EQ(Utf8SequenceLength(static_cast<unsigned char>(bytes[0])), bytes.size())
        << "U+" << std::hex << static_cast<std::uint32_t>(character);
  }
}

}  // namespace
}  // namespace kestovar
