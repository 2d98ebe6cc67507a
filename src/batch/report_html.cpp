#include "batch/report_html.h"

#include "batch/markup_text.h"
#include "batch/report_fields.h"
#include "batch/report_text.h"

namespace kestovar {
namespace {

// Each row is laid out only when it comes into view, and its files are one text: a page of
// thousands opens at once.
constexpr const char* kHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Catalogue of diskettes</title>
<style>
body { font: 14px/1.4 sans-serif; margin: 1em; color: #222; }
h1 { font-size: 1.3em; }
#search { font-size: 1em; width: 30em; max-width: 90%; padding: 0.3em; margin-bottom: 1em; }
.rec { display: grid; grid-template-columns: 22em 1fr; gap: 1em; border-top: 1px solid #bbb;
  padding: 0.5em 0; content-visibility: auto; contain-intrinsic-size: auto 22em; }
.rec[hidden] { display: none; }
svg.label { display: block; width: 21em; margin-bottom: 0.3em; font-family: "DejaVu Sans Mono", monospace; }
svg.label rect { fill: #fffef4; stroke: #999; stroke-width: 0.01; }
dl { display: grid; grid-template-columns: max-content minmax(8em, 1fr) max-content minmax(8em, 1fr);
  gap: 0 1em; margin: 0; }
dt { color: #666; }
dd { margin: 0; overflow-wrap: anywhere; }
.refused { color: #a00; }
details { margin-top: 0.5em; }
pre { margin: 0.3em 0 0 1em; white-space: pre-wrap; }
</style>
</head>
<body>
<h1>Catalogue of diskettes</h1>
<input id="search" type="search" placeholder="Search names, files and checksums" aria-label="Search">
<main>
)";

// The rows' text for the search is lower-cased once, at the first search.
constexpr const char* kTail = R"(</main>
<script>
const box = document.getElementById("search");
let rows = null;
function filter() {
  rows ??= Array.from(document.querySelectorAll(".rec"), row => [row, row.textContent.toLowerCase()]);
  const wanted = box.value.trim().toLowerCase();
  for (const [row, text] of rows) row.hidden = wanted !== "" && !text.includes(wanted);
}
box.addEventListener("input", filter);
if (location.hash.length > 1) { box.value = decodeURIComponent(location.hash.slice(1)); filter(); }
</script>
</body>
</html>
)";

std::string Joined(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) joined += (joined.empty() ? "" : ", ") + item;
  return joined;
}

// A field's value as the page shows it; empty for none.
std::string Shown(const ReportField& field) {
  std::vector<std::string> items;
  switch (field.kind) {
    case ReportField::Kind::kText:
    case ReportField::Kind::kNumber:
    case ReportField::Kind::kFlag:
      return field.text;
    case ReportField::Kind::kTexts:
    case ReportField::Kind::kNumbers:
      return Joined(field.texts);
    case ReportField::Kind::kPlaces:
      for (const LabelPlace& place : *field.places) {
        items.push_back(place.page == 0 ? "label " + std::to_string(place.place)
                                        : "page " + std::to_string(place.page) + " place " +
                                              std::to_string(place.place));
      }
      return Joined(items);
    default:
      return "";
  }
}

// One line of the files' text: path, size, time, attributes, SHA-256.
std::string FileLine(const CataloguedFile& file) {
  std::string line = MarkupText(file.path) + (file.folder ? "/" : "") + "  " +
                     std::to_string(file.size) + "  " + MarkupText(file.modified) + "  " +
                     MarkupText(file.attributes);
  if (!file.sha256.empty()) line += "  " + file.sha256;
  if (file.damaged) line += "  damaged";
  return line + "\n";
}

}  // namespace

std::string HtmlReport::Start() { return kHead; }

std::string HtmlReport::Record(const ImageRecord& record) {
  std::string row = "<section class=\"rec\"><div>" + record.labelPicture + "</div><div><dl>";
  const std::vector<CataloguedFile>* files = nullptr;
  for (const ReportField& field : RecordFields(record)) {
    if (field.kind == ReportField::Kind::kFiles) files = field.files;
    const std::string value = Shown(field);
    if (value.empty() || field.kind == ReportField::Kind::kFlag) continue;
    const bool refusal = std::string_view(field.name) == "refusal";
    row += std::string("<dt>") + field.name + "</dt><dd" + (refusal ? " class=\"refused\"" : "") +
           ">" + MarkupText(value) + "</dd>";
  }
  row += "</dl>";
  if (files != nullptr && !files->empty()) {
    row += "<details><summary>" + std::to_string(files->size()) +
           (files->size() == 1 ? " file or folder" : " files and folders") + "</summary><pre>";
    for (const CataloguedFile& file : *files) row += FileLine(file);
    row += "</pre></details>";
  }
  return row + "</div></section>\n";
}

std::string HtmlReport::End() { return kTail; }

}  // namespace kestovar
