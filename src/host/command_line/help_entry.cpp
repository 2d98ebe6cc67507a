/*
 * Lays out help text: HelpEntry fills a line word by word and moves it to the entry when the next
 * word would not fit, while SheetChoices joins the layouts into a phrase, marking the first as the
 * default.
 */
#include "host/command_line/help_entry.h"

#include <algorithm>
#include <span>

#include "drawing/sheet_layout.h"

namespace kestovar {

std::string HelpEntry(std::string_view option, std::string_view text, std::size_t textColumn) {
  std::string entry;
  std::string line = "  " + std::string(option);
  // The option needs a blank after it before its text starts.
  if (line.size() >= textColumn) {
    // With textColumn 8, "--size" fills columns 0 to 7 and leaves no room for a blank, so its text
    // starts on the next line.
    entry = line + "\n";
    line.clear();
  }
  bool lineHasWords = false;
  std::size_t start = 0;
  while (start < text.size()) {
    // Without a further blank the end of the text is taken, and start then passes it and ends the
    // loop.
    const std::size_t blank = std::min(text.find(' ', start), text.size());
    const std::string_view word = text.substr(start, blank - start);
    start = blank + 1;
    if (word.empty()) continue;
    // The 1 is the joining blank: a line of 75 still takes four letters, not five. A line's first
    // word is never wrapped, however long.
    if (lineHasWords && line.size() + 1 + word.size() > kHelpWidth) {
      entry += line + "\n";
      line.clear();
      lineHasWords = false;
    }
    if (lineHasWords) {
      line += ' ';
    } else {
      line.resize(textColumn, ' ');
    }
    line += word;
    lineHasWords = true;
  }
  if (!line.empty()) entry += line + "\n";
  return entry;
}

std::string SheetChoices() {
  const std::span<const drawing::SheetLayout> layouts = drawing::SheetLayouts();
  std::string choices;
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    if (i > 0) choices += i + 1 == layouts.size() ? " or " : ", ";
    choices += std::string(layouts[i].name) + " (" + (i == 0 ? "default: " : "") +
               std::string(layouts[i].paper) + ")";
  }
  return choices;
}

}  // namespace kestovar
