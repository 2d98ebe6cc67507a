#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "files/run_inputs.h"

namespace kestovar::drawing {

enum class OutputFormat { kPdf, kPng, kSvg };

// From the extension, in any case: .pdf, .png or .svg.
std::optional<OutputFormat> FormatOfPath(const std::filesystem::path& path);

// A PDF holds every page. A PNG or SVG file holds one page: page 1 is the file named, page n
// the same name with "-n" before the extension (labels.png, labels-2.png, ...).
std::filesystem::path PageFilePath(const std::filesystem::path& path, int page);

// The page files from firstPage on that stand under the name now: what a drawing under that
// name replaces or removes. Page 1 if it is there, and a PNG's or SVG's later pages up to the
// first one missing.
std::vector<std::filesystem::path> PagesStanding(const std::filesystem::path& path,
                                                 OutputFormat format, int firstPage = 1);

// Removes the page files after lastPage that an earlier, longer drawing under the same name
// left behind, as far as they run on without a gap: they are not part of this one. Only a
// page this program drew (see DrawnHere) that may be replaced (see CheckTarget) is removed;
// any other is left as it is, and so is a link. A PDF has none.
void RemovePagesAfter(const std::filesystem::path& path, OutputFormat format, int lastPage,
                      const RunInputs& inputs);

}  // namespace kestovar::drawing
