/*
 * Turns bytes and numbers into text for reports. EscapeBytes and PrintableText both walk their
 * input one UTF-8 sequence at a time through SequenceAt, the first keeping bad bytes recoverable,
 * the second replacing them for good.
 */
#include "batch/report_text.h"

#include <cstdio>

#include "host/codepage/utf8.h"

namespace kestovar {
namespace {

// The length of the well-formed UTF-8 sequence at the start of text; 0 for none.
std::size_t SequenceAt(std::string_view text) {
  const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[0]));
  // Text must not be empty, which both loops guarantee. A sequence cut off by the end of the input
  // counts as none.
  if (length == 0 || length > text.size() || !DecodeUtf8(text.substr(0, length))) return 0;
  return length;
}

}  // namespace

EscapedBytes EscapeBytes(std::string_view bytes) {
  if (DecodeUtf8(bytes)) return {std::string(bytes), false};
  EscapedBytes escaped{"", true};
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = SequenceAt(bytes.substr(at));
    // The bytes 41 5C FF become A\\\xFF: the doubled backslash keeps a literal one apart from an
    // escape.
    if (bytes[at] == '\\') {
      escaped.text += "\\\\";
      ++at;
    } else if (length > 0) {
      escaped.text += bytes.substr(at, length);
      at += length;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(bytes[at]));
      escaped.text += hex;
      ++at;
    }
  }
  return escaped;
}

std::string PrintableText(std::string_view utf8) {
  std::string text;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t length = SequenceAt(utf8.substr(at));
    const auto byte = static_cast<unsigned char>(utf8[at]);
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
      AppendUtf8(text, U'\uFFFD');
      // A bad byte costs one mark and one step, so the scan resumes at the very next byte.
      at += length == 0 ? 1 : length;
    } else {
      text += utf8.substr(at, length);
      at += length;
    }
  }
  return text;
}

std::string SerialText(unsigned serial) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X-%04X", serial >> 16, serial & 0xFFFF);
  return text;
}

}  // namespace kestovar
