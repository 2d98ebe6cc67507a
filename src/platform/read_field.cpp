#include "platform/file_channels.h"

namespace kestovar {
namespace {

constexpr std::size_t kMaxFieldLength = 255;

bool At(const FileChannel& c, int code) {
  return c.position < c.end && c.input[c.position] == code;
}

void SkipBlanks(FileChannel& c) {
  while (At(c, ' ')) ++c.position;
}

void SkipLineEnd(FileChannel& c) {
  ++c.position;  // the carriage return
  if (At(c, '\n')) ++c.position;
}

void Append(Text& field, std::uint8_t byte) {
  if (byte != 0) field.push_back(Char(byte));
}

Text ReadQuoted(FileChannel& c) {
  Text field;
  ++c.position;  // the opening quote
  while (c.position < c.end && !At(c, '"') && field.size() < kMaxFieldLength) {
    Append(field, c.input[c.position++]);
  }
  if (At(c, '"')) ++c.position;
  SkipBlanks(c);
  if (At(c, ',')) {
    ++c.position;
  } else if (At(c, '\r')) {
    SkipLineEnd(c);
  }
  return field;
}

Text ReadPlain(FileChannel& c) {
  Text field;
  while (c.position < c.end && field.size() < kMaxFieldLength) {
    const std::uint8_t byte = c.input[c.position];
    if (byte == ',') {
      ++c.position;
      break;
    }
    if (byte == '\r') {
      SkipLineEnd(c);
      break;
    }
    ++c.position;
    if (byte != '\n') Append(field, byte);  // a line feed alone is dropped
  }
  while (!field.empty() && field.back() == ' ') field.pop_back();
  return field;
}

}  // namespace

Text ReadTextField(FileChannel& channel) {
  SkipBlanks(channel);
  if (At(channel, '"')) return ReadQuoted(channel);
  return ReadPlain(channel);
}

}  // namespace kestovar
