#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>

#include "escp/command_shapes.h"
#include "escp/page_model.h"
#include "escp/printer_model.h"

namespace kestovar::escp {

// Receives each character as it is printed; the paper never moves back, so a character's line
// is never above one placed before it.
class GlyphSink {
 public:
  virtual ~GlyphSink() = default;
  virtual void Place(const Glyph& glyph) = 0;
};

// A printer that stays switched on: its modes, line spacing and paper position carry over from
// one stream to the next, as they do from one label to the next on real paper.
//
// It prints what the program sends: text, CR, LF, SI and DC2, and ESC ! 3 E F G H S T x.
// Anything else is skipped whole (with its parameters and data) and counted; codes 0 and 26
// print nothing and are not counted.
class Interpreter {
 public:
  explicit Interpreter(GlyphSink& sink, int printerType = 1);
  // A printer in the same state as `other` whose characters go to `sink`: it can read a stream
  // ahead of the one that draws it.
  Interpreter(const Interpreter& other, GlyphSink& sink);

  // Takes effect for the bytes that follow: the pitch of the head and the units of ESC 3.
  void SetPrinterType(int printerType);
  void Feed(std::span<const std::uint8_t> bytes);
  // The stream has ended: a command cut short is dropped and counted.
  void EndOfStream();
  // Carries the paper forward to `line` (never back) and the head to the left margin.
  void FeedPaperTo(std::int64_t line);

  // Whether the two read what follows alike wherever their paper stands: the same printer,
  // modes and column, and no command in progress.
  bool ReadsAlike(const Interpreter& other) const;
  // A printer in this one's modes on fresh paper (line 0, nothing skipped or received yet): it
  // reads a stream ahead, away from the paper it will be printed on.
  Interpreter OnFreshPaper(GlyphSink& sink) const;
  // Becomes what `ahead`, a printer that read alike from fresh paper (see OnFreshPaper), became
  // by its stream: as if this printer had read the stream from where its paper stands.
  void TakeOver(const Interpreter& ahead);

  std::int64_t PaperPosition() const { return line_; }
  int SkippedCommands() const { return skipped_; }
  // The values of ESC 3 received: each printer type sets line spacings of its own.
  const std::bitset<256>& LineSpacingsUsed() const { return spacingsUsed_; }

 private:
  enum class Phase { kText, kCommand, kParameters, kData, kList };

  void Take(std::uint8_t byte);
  void TakeText(std::uint8_t byte);
  void StartCommand(std::uint8_t command);
  void TakeParameter(std::uint8_t byte);
  void EndCommand();
  bool Execute(std::uint8_t command, std::uint8_t parameter);
  void Print(std::uint8_t code);
  void LineFeed();
  int CharacterWidth() const;
  Style PrintedStyle() const;

  GlyphSink* sink_;
  PrinterModel model_;

  // Modes as the commands set them; PrintedStyle resolves how they combine.
  bool condensed_ = false;
  bool emphasized_ = false;
  bool doubleStrike_ = false;
  bool elite_ = false;
  bool doubleWide_ = false;
  bool italic_ = false;
  bool underline_ = false;
  bool letterQuality_ = false;
  Script script_ = Script::kNone;
  std::optional<int> lineSpacing_;  // the value of ESC 3; none: 1/6 inch, as after power-on

  bool modesChanged_ = true;
  Style printed_;  // PrintedStyle() since the modes last changed
  int width_ = 0;  // CharacterWidth() since then

  std::int64_t column_ = 0;
  std::int64_t line_ = 0;
  int skipped_ = 0;
  std::bitset<256> spacingsUsed_;

  Phase phase_ = Phase::kText;
  std::uint8_t command_ = 0;
  CommandShape shape_;
  std::array<std::uint8_t, 3> parameters_{};
  int parameterCount_ = 0;
  std::int64_t remaining_ = 0;  // data bytes, or the longest list, still to skip
};

// A sink that keeps nothing: for a printer kept only for its state, never fed.
GlyphSink& NoInkSink();

// The whole stream on fresh paper, for a captured file and for the fuzzer.
Printout Interpret(std::span<const std::uint8_t> bytes, int printerType);

}  // namespace kestovar::escp
