#pragma once

#include <string>

#include "stock/stock_library.h"

namespace kestovar::stock {

// The stocks a command can print on, one a line under a heading: the built-in sheets, then
// every printable template installed, each with its paper, its label's size, its labels a
// sheet and how the print fits; the last line says when the library is not installed.
std::string StockListText(const StockLibrary& library);

}  // namespace kestovar::stock
