#include "drawing/label_document.h"

#include <algorithm>

#include "drawing/drawing_error.h"

namespace kestovar::drawing {
namespace {

constexpr std::int64_t kLabelPitch = escp::kPaperUnitsPerInch;  // 1 inch of paper a label
constexpr double kOutlineGrey = 0.6;
constexpr double kOutlineWeight = 0.01;

OutputFormat FormatOrThrow(const std::filesystem::path& path) {
  const std::optional<OutputFormat> format = FormatOfPath(path);
  if (!format) throw DrawingError(path.string() + ": the name must end in .pdf, .png or .svg");
  return *format;
}

std::int64_t LabelOf(const escp::Glyph& glyph) {
  const std::int64_t label = glyph.line / kLabelPitch;
  const std::int64_t depth = glyph.line - label * kLabelPitch + escp::InkDepth(glyph.style);
  return depth > kLabelPitch ? label + 1 : label;
}

// The label's print area, widened to the label on a sheet: what the paper can carry.
Rect ClipOf(const SheetLayout& sheet, int place) {
  const Rect edge = sheet.LabelEdge(place);
  const Rect area = sheet.PrintArea(place);
  return {std::min(edge.x, area.x), area.y, std::max(edge.width, area.width), area.height};
}

}  // namespace

LabelDocument::LabelDocument(const std::filesystem::path& path, const DrawingOptions& options)
    : LabelDocument(path, FormatOrThrow(path), options) {}

LabelDocument::LabelDocument(const std::filesystem::path& path, OutputFormat format,
                             const DrawingOptions& options)
    : options_(options),
      painter_(font_, options.look),
      surface_(MakePageSurface(path, format, options.sheet.pageWidth, options.sheet.pageHeight)),
      placer_(*this),
      interpreter_(placer_) {}

LabelDocument::~LabelDocument() = default;

void LabelDocument::AddStream(std::span<const std::uint8_t> bytes, int printerType) {
  if (closed_) throw DrawingError("the document is closed");
  interpreter_.SetPrinterType(printerType);
  interpreter_.FeedPaperTo(NextLabel() * kLabelPitch);
  interpreter_.Feed(bytes);
  interpreter_.EndOfStream();
  DrawLabelsBefore(interpreter_.PaperPosition() / kLabelPitch);
}

void LabelDocument::Close() {
  if (closed_) return;
  closed_ = true;
  DrawLabelsBefore(std::max<std::int64_t>(NextLabel(), 1));
  if (page_ != nullptr) surface_->EndPage();
  page_ = nullptr;
  surface_->Finish();
}

int LabelDocument::LabelCount() const { return static_cast<int>(NextLabel()); }

// Labels before the one the paper has reached can take no more characters.
void LabelDocument::Place(const escp::Glyph& glyph) {
  const std::int64_t label = LabelOf(glyph);
  if (label >= kMostLabels) {
    throw DrawingError("the printer's stream runs past " + std::to_string(kMostLabels) + " labels");
  }
  pending_[label].push_back(glyph);
  lastInkedLabel_ = std::max(lastInkedLabel_, label);
  DrawLabelsBefore(glyph.line / kLabelPitch);
}

// The first label that the paper has not reached and no character is on.
std::int64_t LabelDocument::NextLabel() const {
  const std::int64_t paper = interpreter_.PaperPosition();
  return std::max((paper + kLabelPitch - 1) / kLabelPitch, lastInkedLabel_ + 1);
}

void LabelDocument::DrawLabelsBefore(std::int64_t label) {
  if (label > kMostLabels) {
    throw DrawingError("the printer's stream runs past " + std::to_string(kMostLabels) + " labels");
  }
  for (; drawnLabels_ < label; ++drawnLabels_) {
    const auto glyphs = pending_.find(drawnLabels_);
    if (glyphs == pending_.end()) {
      DrawLabel(drawnLabels_, {});
    } else {
      DrawLabel(drawnLabels_, glyphs->second);
      pending_.erase(glyphs);
    }
  }
}

void LabelDocument::DrawLabel(std::int64_t label, std::span<const escp::Glyph> glyphs) {
  const SheetLayout& sheet = options_.sheet;
  const std::int64_t page = label / sheet.LabelsPerPage();
  const int place = static_cast<int>(label % sheet.LabelsPerPage());
  if (page != openPage_) {
    if (page_ != nullptr) surface_->EndPage();
    openPage_ = page;
    BeginPage();
  }
  const Rect clip = ClipOf(sheet, place);
  cairo_save(page_);
  cairo_rectangle(page_, clip.x, clip.y, clip.width, clip.height);
  cairo_clip(page_);
  painter_.Paint(page_, sheet.PrintArea(place), label * kLabelPitch, glyphs, surface_->DrawsText());
  cairo_restore(page_);
}

void LabelDocument::BeginPage() {
  page_ = surface_->BeginPage();
  if (!options_.outline) return;
  cairo_save(page_);
  cairo_set_source_rgb(page_, kOutlineGrey, kOutlineGrey, kOutlineGrey);
  cairo_set_line_width(page_, kOutlineWeight);
  for (int place = 0; place < options_.sheet.LabelsPerPage(); ++place) {
    const Rect edge = options_.sheet.LabelEdge(place);
    const double inset = kOutlineWeight / 2;
    cairo_rectangle(page_, edge.x + inset, edge.y + inset, edge.width - 2 * inset,
                    edge.height - 2 * inset);
  }
  cairo_stroke(page_);
  cairo_restore(page_);
}

}  // namespace kestovar::drawing
