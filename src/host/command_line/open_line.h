#pragma once

namespace kestovar {

// A line a command leaves unfinished on a terminal while it works, such as a progress line:
// a signal that ends the command ends the line first, so that the shell's prompt starts a line
// of its own. descriptor: where the line stands, or -1 once it is finished.
void SetOpenLine(int descriptor);

// Ends the open line, if any, with a line end, unless the terminal takes nothing more.
// Async-signal-safe.
void EndOpenLine();

}  // namespace kestovar
