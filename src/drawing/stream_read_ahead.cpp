#include "drawing/stream_read_ahead.h"

#include <algorithm>

#include "drawing/label_reach.h"
#include "drawing/page_painter.h"

namespace kestovar::drawing {
namespace {

// More than a label job prints: a longer stream would be held whole while it waits its turn.
constexpr std::int64_t kMostLabelsAhead = 64;

// Puts each character on the labels its ink reaches, as LabelDocument::Place does.
class LabelCollector : public escp::GlyphSink {
 public:
  LabelCollector(StreamReadAhead& ahead, const SheetLayout& sheet, int tab)
      : ahead_(ahead), columns_(sheet), tabColumns_(tab * kTabStep) {}

  void Place(const escp::Glyph& printed) override {
    if (tooLong_) return;
    escp::Glyph glyph = printed;
    glyph.column -= tabColumns_;
    if (columns_.Outside(glyph)) ++ahead_.charactersOutside;
    const Reach reach = PutOnLabels(glyph, [&](std::int64_t label) -> LabelInk& {
      if (label >= kMostLabelsAhead) {
        tooLong_ = true;
        return discarded_;
      }
      if (ahead_.labels.size() <= static_cast<std::size_t>(label)) {
        ahead_.labels.resize(static_cast<std::size_t>(label) + 1);
      }
      return ahead_.labels[static_cast<std::size_t>(label)];
    });
    ahead_.lastInkedLabel = std::max(ahead_.lastInkedLabel, reach.last);
  }

  bool TooLong() const { return tooLong_; }

 private:
  StreamReadAhead& ahead_;
  LabelColumns columns_;
  std::int64_t tabColumns_;
  LabelInk discarded_;  // what lies past the labels held
  bool tooLong_ = false;
};

}  // namespace

std::optional<StreamReadAhead> ReadStreamAhead(std::span<const std::uint8_t> bytes, int printerType,
                                               int tab, const DrawingOptions& options) {
  escp::GlyphSink& none = escp::NoInkSink();
  escp::Interpreter settled(none, printerType);
  settled.Feed(bytes);
  settled.EndOfStream();
  settled.FeedPaperTo(0);  // the head back at the margin, as before every stream

  StreamReadAhead ahead{.start = settled.OnFreshPaper(none),
                        .end = settled.OnFreshPaper(none),
                        .labels = {},
                        .lastInkedLabel = -1,
                        .charactersOutside = 0,
                        .tab = tab,
                        .used = false};
  LabelCollector collector(ahead, options.sheet, tab);
  escp::Interpreter reader = settled.OnFreshPaper(collector);
  reader.Feed(bytes);
  reader.EndOfStream();
  if (collector.TooLong() || reader.PaperPosition() >= kMostLabelsAhead * kLabelPitch) {
    return std::nullopt;
  }
  ahead.end = escp::Interpreter(reader, none);
  return ahead;
}

}  // namespace kestovar::drawing
