#pragma once

#include <termios.h>

#include <string>

namespace kestovar {

// On every signal that would end the program: end the printer commands still running, remove
// the temporary pictures being drawn, send resetSequence, put back the terminal modes saved
// before curses started, and die of the signal. Only async-signal-safe calls happen in the
// handler.
void InstallTerminalRestore(const termios& savedModes, const std::string& resetSequence);

// The terminal is restored: the signals get their default actions back.
void RemoveTerminalRestore();

}  // namespace kestovar
