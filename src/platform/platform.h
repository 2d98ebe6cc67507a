#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/file_channels.h"
#include "platform/host_services.h"
#include "platform/listing_layout.h"
#include "platform/paste_filter.h"
#include "platform/screen_grid.h"
#include "platform/text.h"

namespace kestovar {

// Arguments of SetCursor; every one may be omitted.
struct CursorArgs {
  std::optional<int> row = std::nullopt;
  std::optional<int> column = std::nullopt;
  std::optional<int> visible = std::nullopt;
  std::optional<int> start = std::nullopt;
  std::optional<int> end = std::nullopt;
};

enum class CellPart { kCharacter, kAttribute };

// The operations of the text screen, keyboard, speaker, files, directory listing, printer
// channel, ports, clock and failure trap. Every dialogue reaches the machine through these.
class Platform {
 public:
  static constexpr int kChannels = 127;
  static constexpr int kColourSegment = 0xB800;
  static constexpr int kMonochromeSegment = 0xB000;

  explicit Platform(HostServices host);

  // Screen.
  // Does nothing here: the terminal always shows the grid as 80 x 25 colour text.
  void SetTextMode();
  // Only noted (KeyLegendShown): the terminal never draws a key legend, row 25 is always ours.
  void HideKeyLegend();
  // Kept (FunctionKeyText) but never typed: this host's keyboard sends F1 to F10 as the
  // extended keys they are, whatever text is bound to them.
  void SetFunctionKeyText(int key, const Text& text);
  void ClearScreen();
  void SetCursor(const CursorArgs& args);
  void SetColours(std::optional<int> foreground, std::optional<int> background = std::nullopt);
  void PrintText(std::string_view text, bool lineEnd = false);
  void PrintNumber(int number);
  void PrintBlanks(int count);
  int ReadCell(int row, int column, CellPart what);

  // The display must show no colour, whatever the monitor type: its user asked for none.
  bool MonochromeDisplay() const { return host_.console.Monochrome(); }

  // Keyboard and sound. A paste goes to the read waiting for it alone (see PasteFilter).
  Text PollKey(KeyRead read = KeyRead::kOneKey);
  void Beep();

  // The screen while the program works without waiting for a key: shown if it has changed
  // and a frame is due, or, before work that may take long, as soon as a frame is due.
  void Present();
  void PresentBeforeWait();

  // Files, directory, screen image, ports, clock.
  void ListDirectory();
  void OpenFile(char mode, int channel, const Text& name);
  Text ReadField(int channel, LineEnds ends = LineEnds::kCarriageReturn);
  void WriteText(int channel, std::string_view text, bool lineEnd = false);
  void CloseFile(int channel);
  void CloseAllFiles();
  // The image goes into the grid whatever displaySegment says: the terminal has one cell
  // store, where the machine had one display memory for each monitor type.
  void LoadScreenImage(const Text& name, int displaySegment);
  int ReadPort(int address);
  Text DateString();

  // Failure trap and the ends of the program. Code that arms the trap catches
  // TrappedFailure around the operations it guards.
  void TrapErrors();
  void ClearTrap();
  void ResumeAt();
  bool Handling() const { return handling_; }
  // A failure of a printer names the printer on the line after its message (detail), and
  // what the printer said, if anything, on the line after that; '\n' parts the detail's lines.
  [[noreturn]] void Fail(int number, std::string_view location, std::string_view detail = {});
  [[noreturn]] void StopProgram(std::string_view location);
  [[noreturn]] void EndProgram(int status = 0);

  // The drive service, for the program's own drive routine.
  DriveService& Drives() { return host_.drives; }

  const ScreenGrid& Grid() const { return grid_; }
  const Text& FunctionKeyText(int key) const { return functionKeys_.at(key - 1); }
  // What HideKeyLegend noted; no legend is ever drawn on this host, so nothing shows it.
  bool KeyLegendShown() const { return keyLegend_; }
  bool IsOpen(int channel) const;

 private:
  FileChannel& Channel(int channel, std::string_view location);
  void WriteCodes(std::string_view text);
  void FitText(std::size_t length);
  void SendBlock(FileChannel& channel, std::string_view location);
  void CloseChannel(FileChannel& channel);
  [[noreturn]] void EndWithMessage(std::string_view message, std::string_view location,
                                   std::string_view detail);
  std::string PrinterDetail(const FileChannel& channel);

  HostServices host_;
  ScreenGrid grid_;
  std::array<FileChannel, kChannels> channels_{};
  std::array<Text, 10> functionKeys_{};
  PasteFilter paste_;
  bool keyLegend_ = true;
  bool trapSet_ = false;
  bool handling_ = false;
  int pendingFailure_ = 0;
  std::string pendingLocation_;
  std::string pendingDetail_;
};

}  // namespace kestovar
