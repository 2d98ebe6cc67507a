#include "host/command_line/offset_option.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "host/command_line/option_scan.h"

namespace kestovar {
namespace {

constexpr double kMillimetresPerInch = 25.4;
// A printer's feed is off by a millimetre or two; an inch off puts every label on the wrong
// one, so a larger value is a slip.
constexpr double kLargestOffset = 1.0;

enum class Unit { kNone, kMillimetre, kInch };

struct Length {
  double number = 0;
  Unit unit = Unit::kNone;
};

std::optional<Length> LengthOf(std::string_view text) {
  Length length;
  if (text.ends_with("in")) {
    length.unit = Unit::kInch;
    text.remove_suffix(2);
  } else if (text.ends_with("mm")) {
    length.unit = Unit::kMillimetre;
    text.remove_suffix(2);
  }
  if (text.starts_with("+") && !text.starts_with("+-")) text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [stop, problem] =
      std::from_chars(text.data(), end, length.number, std::chars_format::fixed);
  if (text.empty() || problem != std::errc() || stop != end || !std::isfinite(length.number)) {
    return std::nullopt;
  }
  return length;
}

double Inches(const Length& length) {
  return length.unit == Unit::kInch ? length.number : length.number / kMillimetresPerInch;
}

}  // namespace

std::string TakeOffsetOption(std::string_view value, drawing::SheetOffset& offset) {
  const std::string bad = "--offset " + Quoted(value) + ": ";
  const std::size_t comma = value.find(',');
  if (comma == std::string_view::npos) {
    return bad + "expected X,Y in millimetres, or in inches as 0.05in,0in";
  }
  const std::optional<Length> x = LengthOf(value.substr(0, comma));
  const std::optional<Length> y = LengthOf(value.substr(comma + 1));
  if (!x || !y) return bad + "expected X,Y in millimetres, or in inches as 0.05in,0in";
  // "0.05,0.02in" reads as 0.05 mm across: most likely meant as inches, so it is asked again.
  const bool inches = x->unit == Unit::kInch || y->unit == Unit::kInch;
  const bool bare =
      (x->unit == Unit::kNone && x->number != 0) || (y->unit == Unit::kNone && y->number != 0);
  if (inches && bare) return bad + "give both numbers a unit (mm or in) when one is in inches";
  const drawing::SheetOffset taken{Inches(*x), Inches(*y)};
  if (std::abs(taken.x) > kLargestOffset || std::abs(taken.y) > kLargestOffset) {
    return bad + "at most 25.4 mm (1in) either way";
  }
  offset = taken;
  return "";
}

}  // namespace kestovar
