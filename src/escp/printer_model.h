#pragma once

namespace kestovar::escp {

// What the program's printer types 1 to 4 mean to the paper: types 1 to 3 are 9-pin printers
// whose line-spacing unit is 1/216 inch (type 2: 1/144), type 4 a 24-pin printer with 1/180.
struct PrinterModel {
  int pins;
  int paperUnitsPerLineUnit;  // 1/2160 inch per unit of ESC 3
};

// Any other type number stands for type 1.
PrinterModel ModelOfType(int printerType);

}  // namespace kestovar::escp
