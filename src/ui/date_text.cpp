#include "ui/date_text.h"

#include <array>

namespace kestovar {
namespace {

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

Text DateText(Platform& platform) {
  // The clock gives "mm-dd-yyyy"; the back-quote stands for the century.
  const Text date = platform.DateString();
  const int month = (date[0] - '0') * 10 + (date[1] - '0');
  return Text(kMonths.at(month - 1)) + " " + date.substr(3, 2) + ",`" + date.substr(8, 2);
}

}  // namespace kestovar
