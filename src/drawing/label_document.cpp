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

// The labels a character's ink lies on, first to last, and the one its text belongs to: the
// label its baseline is on.
struct Reach {
  std::int64_t first;
  std::int64_t last;
  std::int64_t text;
};

Reach ReachOf(const escp::Glyph& glyph) {
  return {glyph.line / kLabelPitch, (glyph.line + escp::InkDepth(glyph.style) - 1) / kLabelPitch,
          (glyph.line + escp::BaselineDepth(glyph.style)) / kLabelPitch};
}

[[noreturn]] void ThrowTooLong() {
  throw DrawingError("the printer's stream runs past " +
                     std::to_string(LabelDocument::kMostLabels) + " labels");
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

void LabelDocument::SkipLabels(int count) {
  if (closed_) throw DrawingError("the document is closed");
  interpreter_.FeedPaperTo((NextLabel() + count) * kLabelPitch);
  DrawLabelsBefore(NextLabel());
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

// A character that runs across a label's edge is drawn on both labels, as the paper carries
// it, and is the text of the one its baseline is on. Labels before the one the paper has
// reached can take no more characters.
void LabelDocument::Place(const escp::Glyph& glyph) {
  const Reach reach = ReachOf(glyph);
  if (reach.last >= kMostLabels) ThrowTooLong();
  for (std::int64_t label = reach.first; label <= reach.last; ++label) {
    LabelInk& ink = pending_[label];
    (label == reach.text ? ink.text : ink.overflow).push_back(glyph);
  }
  lastInkedLabel_ = std::max(lastInkedLabel_, reach.last);
  DrawLabelsBefore(reach.first);
}

// The first label that the paper has not reached and no character is on.
std::int64_t LabelDocument::NextLabel() const {
  const std::int64_t paper = interpreter_.PaperPosition();
  return std::max((paper + kLabelPitch - 1) / kLabelPitch, lastInkedLabel_ + 1);
}

void LabelDocument::DrawLabelsBefore(std::int64_t label) {
  if (label > kMostLabels) ThrowTooLong();
  for (; drawnLabels_ < label; ++drawnLabels_) {
    const auto ink = pending_.find(drawnLabels_);
    if (ink == pending_.end()) {
      DrawLabel(drawnLabels_, {});
    } else {
      DrawLabel(drawnLabels_, ink->second);
      pending_.erase(ink);
    }
  }
}

void LabelDocument::DrawLabel(std::int64_t label, const LabelInk& ink) {
  const SheetLayout& sheet = options_.sheet;
  const int place = static_cast<int>(label % sheet.LabelsPerPage());
  if (page_ == nullptr) BeginPage();
  const Rect clip = ClipOf(sheet, place);
  cairo_save(page_);
  cairo_rectangle(page_, clip.x, clip.y, clip.width, clip.height);
  cairo_clip(page_);
  const Rect area = sheet.PrintArea(place);
  const std::int64_t top = label * kLabelPitch;
  painter_.Paint(page_, area, top, ink.text,
                 surface_->DrawsText() ? GlyphPainter::Ink::kText : GlyphPainter::Ink::kPicture);
  painter_.Paint(page_, area, top, ink.overflow,
                 surface_->DrawsText() ? GlyphPainter::Ink::kShapes : GlyphPainter::Ink::kPicture);
  cairo_restore(page_);
  // The page is complete with its last place: out it goes.
  if (place == sheet.LabelsPerPage() - 1) {
    surface_->EndPage();
    page_ = nullptr;
  }
}

void LabelDocument::BeginPage() {
  page_ = surface_->BeginPage();
  cairo_translate(page_, options_.offset.x, options_.offset.y);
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
