#include "drawing/label_document.h"

#include <algorithm>
#include <cerrno>

#include "drawing/drawing_error.h"
#include "drawing/label_reach.h"

namespace kestovar::drawing {
namespace {

constexpr std::size_t kGlyphsOfAFullLabel = 512;

OutputFormat FormatOrThrow(const std::filesystem::path& path) {
  const std::optional<OutputFormat> format = FormatOfPath(path);
  if (!format) throw DrawingError(path.string() + ": the name must end in .pdf, .png or .svg");
  return *format;
}

// The ink of a label read ahead, on the paper from `line` on.
LabelInk MovedDown(LabelInk ink, std::int64_t line) {
  for (escp::Glyph& glyph : ink.text) glyph.line += line;
  for (escp::Glyph& glyph : ink.overflow) glyph.line += line;
  return ink;
}

// The labels a stream's ink reaches, found without drawing anything.
class ReachSink : public escp::GlyphSink {
 public:
  void Place(const escp::Glyph& glyph) override { last = std::max(last, ReachOf(glyph).last); }
  std::int64_t last = -1;
};

}  // namespace

LabelDocument::LabelDocument(const std::filesystem::path& path, const DrawingOptions& options)
    : LabelDocument(path, FormatOrThrow(path), options) {}

LabelDocument::LabelDocument(const std::filesystem::path& path, OutputFormat format,
                             const DrawingOptions& options)
    : LabelDocument(std::make_unique<ReplacingPicture>(path, format), nullptr, format, options, {},
                    nullptr) {}

LabelDocument::LabelDocument(PageFiles& files, OutputFormat format, const DrawingOptions& options,
                             KeptPages kept, const StreamStart* resume)
    : LabelDocument(nullptr, &files, format, options, kept, resume) {}

LabelDocument::LabelDocument(std::unique_ptr<ReplacingPicture> picture, PageFiles* files,
                             OutputFormat format, const DrawingOptions& options, KeptPages kept,
                             const StreamStart* resume)
    : picture_(std::move(picture)),
      options_(options),
      columns_(options.sheet),
      drawer_(std::make_unique<PageDrawer>(picture_ ? *picture_ : *files, format, options, font_,
                                           options.threads, kept)),
      placer_(*this),
      interpreter_(resume != nullptr ? escp::Interpreter(resume->printer, placer_)
                                     : escp::Interpreter(placer_)),
      filler_(options.sheet, resume != nullptr ? resume->places : PlacesFilled{}),
      resumed_(resume != nullptr) {
  if (resume != nullptr) {
    drawnLabels_ = resume->label;
    lastInkedLabel_ = resume->label - 1;
  }
}

LabelDocument::~LabelDocument() = default;

void LabelDocument::AddStream(std::span<const std::uint8_t> bytes, int printerType, int tab,
                              StreamReadAhead* ahead) {
  if (closed_) throw DrawingError("the document is closed");
  tabColumns_ = static_cast<std::int64_t>(tab) * kTabStep;
  interpreter_.SetPrinterType(printerType);
  interpreter_.FeedPaperTo(NextLabel() * kLabelPitch);
  DrawLabelsBefore(NextLabel());
  if (keepsStarts_) {
    starts_.push_back(
        {escp::Interpreter(interpreter_, escp::NoInkSink()), NextLabel(), filler_.Now()});
  }
  if (ahead != nullptr && !ahead->used && ahead->tab == tab &&
      interpreter_.ReadsAlike(ahead->start)) {
    TakeReadAhead(*ahead);
  } else {
    RefuseALongStream(bytes);
    interpreter_.Feed(bytes);
    interpreter_.EndOfStream();
  }
  DrawLabelsBefore(interpreter_.PaperPosition() / kLabelPitch);
}

// The stream's labels go where the paper stands: it starts on a label of its own, which no
// character has reached.
void LabelDocument::TakeReadAhead(StreamReadAhead& ahead) {
  const std::int64_t first = NextLabel();
  for (std::size_t label = 0; label < ahead.labels.size(); ++label) {
    LabelInk& ink = ahead.labels[label];
    if (ink.text.empty() && ink.overflow.empty()) continue;
    pending_[first + static_cast<std::int64_t>(label)] =
        MovedDown(std::move(ink), first * kLabelPitch);
  }
  ahead.labels.clear();
  ahead.used = true;
  placing_ = nullptr;
  placingLabel_ = -1;
  if (ahead.lastInkedLabel >= 0) {
    lastInkedLabel_ = std::max(lastInkedLabel_, first + ahead.lastInkedLabel);
  }
  charactersOutside_ += ahead.charactersOutside;
  interpreter_.TakeOver(ahead.end);
}

void LabelDocument::SkipLabels(int count) {
  if (closed_) throw DrawingError("the document is closed");
  DrawLabelsBefore(NextLabel());
  filler_.Skip(count);
  SendFinalPages();
}

void LabelDocument::Close() {
  if (closed_) return;
  closed_ = true;
  DrawLabelsBefore(std::max<std::int64_t>(NextLabel(), 1));
  // A stacked fit puts no blank label on a place; a picture still has a page.
  if (!resumed_ && filler_.Now().places == 0) PlaceOnPage(0);
  if (!page_.places.empty()) drawer_->Add(std::move(page_));
  drawer_->Finish();
  if (!picture_) return;
  if (const std::error_code failure = picture_->Commit(static_cast<int>(Files().size()))) {
    DrawingError error("cannot write " + picture_->Name(1).string() + ": " + failure.message());
    errno = failure.value();
    throw error;
  }
}

// The labels not yet on a place take a place each at actual size, and none before the last on
// a stacked fit.
int LabelDocument::FinalPages() const {
  const std::int64_t waiting = options_.sheet.fit.stacked ? 0 : NextLabel() - drawnLabels_;
  return static_cast<int>((filler_.FinalPlaces() + waiting) / options_.sheet.LabelsPerPage());
}

// Read ahead by a printer in the same state, so that a stream that is no label job is refused
// before any of it is drawn.
void LabelDocument::RefuseALongStream(std::span<const std::uint8_t> bytes) const {
  // A byte moves the paper one line at most, of at most 255 units of the coarsest line
  // spacing, and ink reaches a line below: a stream too short to pass the limit is not read
  // twice.
  constexpr std::int64_t kLongestLine = 255 * escp::kPaperUnitsPerInch / 144;
  const auto bytesFeed = static_cast<std::int64_t>(bytes.size()) * kLongestLine;
  if (bytesFeed / kLabelPitch + 2 < kMostLabels) return;
  ReachSink reach;
  escp::Interpreter scout(interpreter_, reach);
  scout.Feed(bytes);
  scout.EndOfStream();
  const std::int64_t end = std::max(reach.last + 1, scout.PaperPosition() / kLabelPitch);
  if (end - NextLabel() > kMostLabels) {
    throw DrawingError("the printer's stream runs past " + std::to_string(kMostLabels) +
                       " labels: nothing of it was drawn");
  }
}

int LabelDocument::LabelCount() const { return static_cast<int>(NextLabel()); }

// A character that runs across a label's edge is drawn on both labels, as the paper carries
// it, and is the text of the one its baseline is on. Labels before the one the paper has
// reached can take no more characters.
void LabelDocument::Place(const escp::Glyph& printed) {
  // The label stands where the tab puts the print.
  escp::Glyph glyph = printed;
  glyph.column -= tabColumns_;
  if (columns_.Outside(glyph)) ++charactersOutside_;
  const Reach reach = PutOnLabels(glyph, [&](std::int64_t label) -> LabelInk& {
    // Most characters go on the label of the one before.
    if (label != placingLabel_ || placing_ == nullptr) {
      placing_ = &pending_[label];
      placingLabel_ = label;
      // Room for a full label of names at once, rather than growing a character at a time.
      if (placing_->text.capacity() == 0) placing_->text.reserve(kGlyphsOfAFullLabel);
    }
    return *placing_;
  });
  lastInkedLabel_ = std::max(lastInkedLabel_, reach.last);
  DrawLabelsBefore(reach.first);
}

// The first label that the paper has not reached and no character is on.
std::int64_t LabelDocument::NextLabel() const {
  const std::int64_t paper = interpreter_.PaperPosition();
  return std::max((paper + kLabelPitch - 1) / kLabelPitch, lastInkedLabel_ + 1);
}

void LabelDocument::DrawLabelsBefore(std::int64_t label) {
  for (; drawnLabels_ < label; ++drawnLabels_) {
    const auto ink = pending_.find(drawnLabels_);
    if (ink == pending_.end()) {
      PutOnPage(drawnLabels_, {});
    } else {
      PutOnPage(drawnLabels_, std::move(ink->second));
      pending_.erase(ink);
      if (placingLabel_ == drawnLabels_) placing_ = nullptr;
    }
  }
}

void LabelDocument::PutOnPage(std::int64_t label, LabelInk ink) {
  const std::int64_t place = filler_.Take(ink);
  if (place < 0) return;
  PlaceOnPage(place).push_back({label, std::move(ink)});
  SendFinalPages();
}

// Places come in order: a place on a later page sends the pages before it.
PlaceInk& LabelDocument::PlaceOnPage(std::int64_t place) {
  const int perPage = options_.sheet.LabelsPerPage();
  const PageAndPlace at = PageAndPlaceOf(options_.sheet, place);
  const int number = at.page;
  while (!page_.places.empty() && page_.number < number) {
    const int next = page_.number + 1;
    drawer_->Add(std::move(page_));
    page_ = {.number = next, .places = std::vector<PlaceInk>(perPage)};
  }
  if (page_.places.empty()) page_ = {.number = number, .places = std::vector<PlaceInk>(perPage)};
  return page_.places[static_cast<std::size_t>(at.place - 1)];
}

// A page goes to be drawn once no later label can go on it.
void LabelDocument::SendFinalPages() {
  const int perPage = options_.sheet.LabelsPerPage();
  if (page_.places.empty() || filler_.FinalPlaces() < std::int64_t{page_.number} * perPage) return;
  drawer_->Add(std::move(page_));
  page_ = {};
}

}  // namespace kestovar::drawing
