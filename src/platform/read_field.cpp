/*
 * Reads text values one at a time from a file channel, and tests whether a text would be read back
 * as a single value. ReadTextField skips leading blanks and lets the first character choose
 * ReadQuoted or ReadPlain. Both also take a separator that follows the value, so the next call
 * starts at the next value.
 */
#include "platform/file_channels.h"

namespace kestovar {
namespace {

constexpr std::size_t kMaxFieldLength = 255;

bool At(FileChannel& c, int code) {
  const std::optional<std::uint8_t> next = PeekInput(c);
  return next && *next == code;
}

void SkipBlanks(FileChannel& c) {
  while (At(c, ' ')) TakeInput(c);
}

void SkipLineEnd(FileChannel& c) {
  TakeInput(c);  // the carriage return
  if (At(c, '\n')) TakeInput(c);
}

void Append(Text& field, std::uint8_t byte) {
  // Zero bytes are taken from the input but neither stored nor counted towards the limit.
  if (byte != 0) field.push_back(Char(byte));
}

bool AtLoneLineFeed(FileChannel& c, LineEnds ends) {
  return ends == LineEnds::kCarriageReturnOrLineFeed && At(c, '\n');
}

Text ReadQuoted(FileChannel& c, LineEnds ends) {
  Text field;
  TakeInput(c);  // the opening quote
  // Commas and line ends inside the quotes belong to the value.
  for (std::optional<std::uint8_t> next;
       field.size() < kMaxFieldLength && (next = PeekInput(c)) && *next != '"';) {
    Append(field, *next);
    TakeInput(c);
  }
  if (At(c, '"')) TakeInput(c);
  SkipBlanks(c);
  if (At(c, ',')) {
    TakeInput(c);
  } else if (At(c, '\r')) {
    SkipLineEnd(c);
  } else if (AtLoneLineFeed(c, ends)) {
    TakeInput(c);
  }
  return field;
}

Text ReadPlain(FileChannel& c, LineEnds ends) {
  Text field;
  // At 255 characters the loop stops before looking at the separator, so a comma right after such
  // a value is left and makes the next read an empty field.
  for (std::optional<std::uint8_t> next; field.size() < kMaxFieldLength && (next = PeekInput(c));) {
    const std::uint8_t byte = *next;
    if (byte == ',') {
      TakeInput(c);
      break;
    }
    if (byte == '\r') {
      SkipLineEnd(c);
      break;
    }
    if (AtLoneLineFeed(c, ends)) {
      TakeInput(c);
      break;
    }
    TakeInput(c);
    if (byte != '\n') Append(field, byte);  // a line feed alone is dropped
  }
  while (!field.empty() && field.back() == ' ') field.pop_back();
  return field;
}

}  // namespace

bool ReadsBackAsOneField(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first != std::string_view::npos && text[first] == '"') return false;
  // Each of these ends a value early, or is dropped from it.
  constexpr char kNotInAValue[] = {',', '\r', '\n', static_cast<char>(FileChannel::kEndMark), '\0'};
  // Strictly below the limit, because at 255 ReadPlain would leave the separator unread.
  return text.size() < kMaxFieldLength &&
         text.find_first_of(std::string_view(kNotInAValue, sizeof kNotInAValue)) ==
             std::string_view::npos;
}

Text ReadTextField(FileChannel& channel, LineEnds ends) {
  SkipBlanks(channel);
  if (At(channel, '"')) return ReadQuoted(channel, ends);
  return ReadPlain(channel, ends);
}

}  // namespace kestovar
