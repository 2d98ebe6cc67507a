#pragma once

#include <filesystem>
#include <optional>
#include <vector>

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
// left behind: they are not part of this one. A PDF has none.
void RemovePagesAfter(const std::filesystem::path& path, OutputFormat format, int lastPage);

}  // namespace kestovar::drawing
