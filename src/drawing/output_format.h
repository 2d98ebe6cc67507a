#pragma once

#include <filesystem>
#include <optional>

namespace kestovar::drawing {

enum class OutputFormat { kPdf, kPng, kSvg };

// From the extension, in any case: .pdf, .png or .svg.
std::optional<OutputFormat> FormatOfPath(const std::filesystem::path& path);

// A PDF holds every page. A PNG or SVG file holds one page: page 1 is the file named, page n
// the same name with "-n" before the extension (labels.png, labels-2.png, ...).
std::filesystem::path PageFilePath(const std::filesystem::path& path, int page);

// Removes the page files after lastPage that an earlier, longer drawing under the same name
// left behind: they are not part of this one. A PDF has none.
void RemovePagesAfter(const std::filesystem::path& path, OutputFormat format, int lastPage);

}  // namespace kestovar::drawing
