#pragma once

namespace kestovar {

// The character codes of the ordinary keys the program tests by code.
namespace key_code {
inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
}  // namespace key_code

// The PC keyboard's scan codes: the second character of an extended key's text. A run of keys
// (F1 to F10, Alt with a row of letters) is named by its first key and counted from it.
namespace scan {
inline constexpr int kShiftTab = 15;
inline constexpr int kAltQ = 16;  // to Alt+P, 25: the row Q W E R T Y U I O P
inline constexpr int kAltA = 30;  // to Alt+L, 38
inline constexpr int kAltZ = 44;  // to Alt+M, 50
inline constexpr int kF1 = 59;
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPageUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPageDown = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
inline constexpr int kShiftF1 = 84;  // to Shift+F10, 93
inline constexpr int kCtrlF1 = 94;   // to Ctrl+F10, 103
inline constexpr int kAltF1 = 104;   // to Alt+F10, 113
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;
inline constexpr int kCtrlEnd = 117;
inline constexpr int kCtrlPageDown = 118;
inline constexpr int kCtrlHome = 119;
inline constexpr int kAlt1 = 120;  // to Alt+9, 128
inline constexpr int kAlt0 = 129;
inline constexpr int kAltMinus = 130;
inline constexpr int kAltEquals = 131;
inline constexpr int kCtrlPageUp = 132;
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
inline constexpr int kShiftF11 = 135;
inline constexpr int kShiftF12 = 136;
inline constexpr int kCtrlF11 = 137;
inline constexpr int kCtrlF12 = 138;
inline constexpr int kAltF11 = 139;
inline constexpr int kAltF12 = 140;
}  // namespace scan

}  // namespace kestovar
