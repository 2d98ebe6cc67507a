/*
 * Reads a printer's byte stream as a state machine and hands a sink the characters that leave ink,
 * with their place, width and style. Feed passes bytes to Take, which sorts them by phase: text
 * prints or changes a mode, while an escape starts a command that gathers parameters, skips its
 * data and ends in Execute. Progress is kept in members, so a command may be split between two
 * Feed calls, and EndOfStream must follow the last one to drop an unfinished command. Modes are
 * stored as received and resolved to a style and width when the next character prints.
 */
#include "escp/interpreter.h"

#include <algorithm>
#include <tuple>

namespace kestovar::escp {
namespace {

constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kShiftIn = 0x0F;         // SI: condensed
constexpr std::uint8_t kDeviceControl2 = 0x12;  // DC2: condensed off
constexpr std::uint8_t kNull = 0x00;
constexpr std::uint8_t kEndOfFile = 0x1A;
constexpr std::uint8_t kDelete = 0x7F;

// Pitches in 1/120 inch: pica 10 per inch, elite 12, condensed 120/7, condensed elite 20.
constexpr int kPica = 12;
constexpr int kElite = 10;
constexpr int kCondensed = 7;
constexpr int kCondensedElite = 6;

// An 8 inch carriage: a character that would pass its end goes to the start of the next line.
constexpr std::int64_t kCarriageWidth = 8 * kColumnUnitsPerInch;

constexpr int kDefaultLineSpacing = kPaperUnitsPerInch / 6;

// The parameter of ESC S and ESC x: 0 and 1, also as the digits "0" and "1".
std::optional<int> Switch(std::uint8_t parameter) {
  if (parameter == 0 || parameter == '0') return 0;
  if (parameter == 1 || parameter == '1') return 1;
  return std::nullopt;
}

class CollectingSink : public GlyphSink {
 public:
  // The vector is borrowed and must outlive the sink.
  explicit CollectingSink(std::vector<Glyph>& glyphs) : glyphs_(glyphs) {}
  void Place(const Glyph& glyph) override { glyphs_.push_back(glyph); }

 private:
  std::vector<Glyph>& glyphs_;
};

class NoInk : public GlyphSink {
 public:
  void Place(const Glyph&) override {}
};

}  // namespace

GlyphSink& NoInkSink() {
  // One shared instance is enough, as it has no state, and printers may keep its address because
  // it lives until the program ends.
  static NoInk sink;
  return sink;
}

Interpreter::Interpreter(GlyphSink& sink, int printerType)
    : sink_(&sink), model_(ModelOfType(printerType)) {}

// Copies the whole state, even a command in progress, and then replaces the sink alone.
Interpreter::Interpreter(const Interpreter& other, GlyphSink& sink) : Interpreter(other) {
  sink_ = &sink;
}

// The paper position and the totals are left out because they do not affect how bytes are read,
// and the cached style and width because they follow from the modes. A new mode must join this
// tuple, or printers that differ in it would count as alike.
bool Interpreter::ReadsAlike(const Interpreter& other) const {
  const auto modes = [](const Interpreter& printer) {
    return std::tuple(printer.model_.pins, printer.model_.paperUnitsPerLineUnit, printer.condensed_,
                      printer.emphasized_, printer.doubleStrike_, printer.elite_,
                      printer.doubleWide_, printer.italic_, printer.underline_,
                      printer.letterQuality_, printer.script_, printer.lineSpacing_,
                      printer.column_);
  };
  return phase_ == Phase::kText && other.phase_ == Phase::kText && modes(*this) == modes(other);
}

// The modes and the column stay, so the copy still reads alike; what TakeOver adds up starts from
// nothing.
Interpreter Interpreter::OnFreshPaper(GlyphSink& sink) const {
  Interpreter fresh(*this, sink);
  fresh.line_ = 0;
  fresh.skipped_ = 0;
  fresh.spacingsUsed_.reset();
  return fresh;
}

void Interpreter::TakeOver(const Interpreter& ahead) {
  const std::int64_t line = line_;
  const int skipped = skipped_;
  const std::bitset<256> spacings = spacingsUsed_;
  *this = Interpreter(ahead, *sink_);
  line_ += line;
  skipped_ += skipped;
  spacingsUsed_ |= spacings;
}

void Interpreter::SetPrinterType(int printerType) {
  model_ = ModelOfType(printerType);
  // The number of pins decides whether emphasized suppresses condensed, so the cached style may be
  // stale. The line spacing needs no conversion, as LineFeed multiplies the raw value by the
  // current unit.
  modesChanged_ = true;
}

void Interpreter::Feed(std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) Take(byte);
}

void Interpreter::EndOfStream() {
  if (phase_ != Phase::kText) ++skipped_;
  // Otherwise the next stream's first bytes would be taken as the rest of the old command.
  phase_ = Phase::kText;
}

void Interpreter::FeedPaperTo(std::int64_t line) {
  line_ = std::max(line_, line);
  column_ = 0;
}

void Interpreter::Take(std::uint8_t byte) {
  switch (phase_) {
    case Phase::kText:
      TakeText(byte);
      return;
    case Phase::kCommand:
      StartCommand(byte);
      return;
    case Phase::kParameters:
      TakeParameter(byte);
      return;
    case Phase::kData:
      // The count includes this byte, so the last data byte itself ends the command.
      if (--remaining_ <= 0) EndCommand();
      return;
    case Phase::kList:
      // Without a zero byte the 64th byte ends the list, so a lost terminator cannot swallow the
      // rest of the stream.
      if (byte == kNull || --remaining_ <= 0) EndCommand();
      return;
  }
}

void Interpreter::TakeText(std::uint8_t byte) {
  switch (byte) {
    case kEscape:
      phase_ = Phase::kCommand;
      return;
    case kCarriageReturn:
      column_ = 0;
      return;
    case kLineFeed:
      // Moves the paper only; the column stays where it is until a carriage return.
      LineFeed();
      return;
    case kShiftIn:
      condensed_ = true;
      modesChanged_ = true;
      return;
    case kDeviceControl2:
      condensed_ = false;
      modesChanged_ = true;
      return;
    case kNull:
    case kEndOfFile:
      return;
    default:
      if (byte < 0x20 || byte == kDelete) {
        ++skipped_;
      } else {
        Print(byte);
      }
  }
}

void Interpreter::StartCommand(std::uint8_t command) {
  command_ = command;
  shape_ = ShapeOf(command);
  parameterCount_ = 0;
  if (!shape_.known) {
    ++skipped_;
    phase_ = Phase::kText;
  } else if (shape_.parameters > 0) {
    phase_ = Phase::kParameters;
  } else {
    EndCommand();
  }
}

void Interpreter::TakeParameter(std::uint8_t byte) {
  parameters_[parameterCount_++] = byte;
  // The shape is this command's own copy, so the extra parameter lasts for one command: in ESC C 0
  // 11 the zero raises the number to 2, and the 11 then ends it.
  if (NeedsMoreParameters(command_, parameters_, parameterCount_)) ++shape_.parameters;
  if (parameterCount_ == shape_.parameters) EndCommand();
}

// Called when the command's parameters are in, and again when its data or list has passed.
void Interpreter::EndCommand() {
  using Data = CommandShape::Data;
  // False on the second call, which would otherwise start the skipping again.
  if (phase_ != Phase::kData && phase_ != Phase::kList) {
    if (shape_.data == Data::kCounted || shape_.data == Data::kColumns) {
      remaining_ = DataLength(command_, parameters_);
      // With a count of zero no data byte would come to end the command, so it ends at once below.
      if (remaining_ > 0) {
        phase_ = Phase::kData;
        return;
      }
    } else if (shape_.data == Data::kUntilNul) {
      remaining_ = kLongestList;
      phase_ = Phase::kList;
      return;
    }
  }
  phase_ = Phase::kText;
  // For a command without parameters the first one is left from an earlier command; Execute does
  // not read it in those cases.
  if (!Execute(command_, parameters_[0])) ++skipped_;
  modesChanged_ = true;
}

// The commands that change what is printed; false for the ones skipped.
bool Interpreter::Execute(std::uint8_t command, std::uint8_t parameter) {
  switch (command) {
    // Sets seven modes at once, clearing those whose bit is zero: 36 (0x24) turns on condensed and
    // double-wide and turns off the other five. Script and letter quality stay as they were.
    case '!':
      elite_ = (parameter & 0x01) != 0;
      condensed_ = (parameter & 0x04) != 0;
      emphasized_ = (parameter & 0x08) != 0;
      doubleStrike_ = (parameter & 0x10) != 0;
      doubleWide_ = (parameter & 0x20) != 0;
      italic_ = (parameter & 0x40) != 0;
      underline_ = (parameter & 0x80) != 0;
      return true;
    case '3':
      // Kept in the printer's own units: 36 on type 1 feeds 36 * 10 = 360 paper units, 1/6 inch.
      lineSpacing_ = parameter;
      spacingsUsed_.set(parameter);
      return true;
    case 'E':
      emphasized_ = true;
      return true;
    case 'F':
      emphasized_ = false;
      return true;
    case 'G':
      doubleStrike_ = true;
      return true;
    case 'H':
      doubleStrike_ = false;
      return true;
    case 'S':
      if (const auto which = Switch(parameter)) {
        script_ = *which == 0 ? Script::kSuper : Script::kSub;
        return true;
      }
      // Any other parameter leaves the script as it was and is counted as skipped.
      return false;
    case 'T':
      script_ = Script::kNone;
      return true;
    case 'x':
      if (const auto which = Switch(parameter)) {
        letterQuality_ = *which == 1;
        return true;
      }
      return false;
    default:
      return false;
  }
}

void Interpreter::LineFeed() {
  line_ += lineSpacing_ ? static_cast<std::int64_t>(*lineSpacing_) * model_.paperUnitsPerLineUnit
                        : kDefaultLineSpacing;
}

void Interpreter::Print(std::uint8_t code) {
  // Resolved once for every run of characters in the same modes: a stream is mostly text.
  if (modesChanged_) {
    printed_ = PrintedStyle();
    width_ = CharacterWidth();
    modesChanged_ = false;
  }
  const int width = width_;
  // An exact fit stays on the line: the 80th pica character ends at 948 + 12 = 960, and the 81st
  // wraps.
  if (column_ + width > kCarriageWidth) {
    column_ = 0;
    LineFeed();
  }
  // A blank leaves no mark unless it is underlined.
  if (code != ' ' || underline_) sink_->Place({code, column_, line_, width, model_.pins, printed_});
  // Blanks that were not sent to the sink move the head too.
  column_ += width;
}

// On a 9-pin head emphasized and condensed print do not combine: emphasized wins.
Style Interpreter::PrintedStyle() const {
  const bool condensed = condensed_ && !(emphasized_ && model_.pins == 9);
  // Filled by position, so the order must match the fields of Style; two swapped flags would still
  // compile.
  return {condensed, elite_,     emphasized_,    doubleStrike_, doubleWide_,
          italic_,   underline_, letterQuality_, script_};
}

int Interpreter::CharacterWidth() const {
  // Measured from the resolved style, not the raw modes: emphasized and condensed pica on a 9-pin
  // head is 12 wide, not 7, and 24 when double-wide.
  const Style style = PrintedStyle();
  const int width = style.condensed ? (style.elite ? kCondensedElite : kCondensed)
                                    : (style.elite ? kElite : kPica);
  return style.doubleWide ? 2 * width : width;
}

Printout Interpret(std::span<const std::uint8_t> bytes, int printerType) {
  Printout printout;
  CollectingSink sink(printout.glyphs);
  Interpreter interpreter(sink, printerType);
  interpreter.Feed(bytes);
  // Comes before the count is read, so that a command cut short is included.
  interpreter.EndOfStream();
  printout.paperEnd = interpreter.PaperPosition();
  printout.skippedCommands = interpreter.SkippedCommands();
  return printout;
}

}  // namespace kestovar::escp
