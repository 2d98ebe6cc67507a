#pragma once

#include <optional>
#include <string_view>

namespace kestovar::stock {

// A length of a label template ("2.75in", "210mm", "5", "1e-3pt") in inches: a number and a
// unit of pt, in, mm, cm or pc, a bare number being points. Nothing for any other text, and
// for a length that is not finite.
std::optional<double> InchesOf(std::string_view length);

}  // namespace kestovar::stock
