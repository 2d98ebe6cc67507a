#include "drawing/page_drawer.h"

#include <algorithm>
#include <cerrno>

#include "drawing/drawing_error.h"
#include "drawing/pdf_join.h"
#include "files/signals_held.h"

namespace kestovar::drawing {
namespace {

int ThreadsFor(int wanted) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return wanted > 0 ? std::min(wanted, cores) : cores;
}

}  // namespace

PageDrawer::PageDrawer(PageFiles& files, OutputFormat format, const DrawingOptions& options,
                       const MonospaceFont& font, int threads, KeptPages kept)
    : files_(files),
      format_(format),
      options_(options),
      font_(font),
      kept_(kept),
      lastPage_(kept_.pages),
      threads_(ThreadsFor(threads)) {
  const double width = options.sheet.pageWidth;
  const double height = options.sheet.pageHeight;
  const bool pdf = format == OutputFormat::kPdf;
  if (threads_ == 1) {
    painter_ = std::make_unique<PagePainter>(font_, options);
    if (pdf) pdf_ = std::make_unique<PdfPages>(files_.Page(1), files_.Name(1), width, height);
    if (pdf) names_.push_back(files_.Name(1));
    return;
  }
  // The file is there from the start, so that one that cannot be written is known at once.
  if (pdf) {
    joinedFile_ = std::make_unique<CairoFile>(files_.Page(1), files_.Name(1));
    names_.push_back(files_.Name(1));
  }
  // Signals that end the process are taken by the thread that asked for the picture, which
  // knows what to remove, never by a thread that draws.
  const SignalsHeld held;
  for (int i = 0; i < threads_; ++i) workers_.emplace_back([this] { Work(); });
}

PageDrawer::~PageDrawer() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
    waiting_.clear();
  }
  work_.notify_all();
  workers_.clear();
}

void PageDrawer::Add(PageInk page) {
  if (page.number <= kept_.pages) return;
  lastPage_ = page.number;
  if (painter_) {
    DrawHere(page);
    return;
  }
  if (format_ != OutputFormat::kPdf) {
    files_.Page(page.number);
    names_.push_back(files_.Name(page.number));
  }
  collecting_.push_back(std::move(page));
  if (format_ != OutputFormat::kPdf || static_cast<int>(collecting_.size()) == kPagesAPart) {
    Submit();
  }
}

void PageDrawer::DrawHere(const PageInk& page) {
  if (pdf_) {
    pdf_->Draw(page, *painter_);
    return;
  }
  names_.push_back(files_.Name(page.number));
  DrawPictureFile(files_.Page(page.number), names_.back(), format_ == OutputFormat::kPng,
                  options_.sheet.pageWidth, options_.sheet.pageHeight, page, *painter_, canvas_);
}

// Waits while every thread has a part waiting besides the one it draws: the memory of the
// pages in hand stays bounded.
void PageDrawer::Submit() {
  std::unique_lock lock(mutex_);
  room_.wait(lock, [&] { return failure_ || static_cast<int>(waiting_.size()) < threads_; });
  if (failure_) {
    errno = failureErrno_;
    std::rethrow_exception(failure_);
  }
  waiting_.push_back({parts_++, std::move(collecting_)});
  collecting_.clear();
  if (format_ == OutputFormat::kPdf) partPdfs_.resize(parts_);
  lock.unlock();
  work_.notify_one();
  JoinDrawnParts();
}

// The parts drawn so far join the PDF in order while the others are drawn, so that little of
// the join is left for the end.
void PageDrawer::JoinDrawnParts() {
  if (format_ != OutputFormat::kPdf) return;
  for (;;) {
    std::string part;
    {
      std::lock_guard lock(mutex_);
      if (joinedParts_ >= static_cast<int>(partPdfs_.size()) || partPdfs_[joinedParts_].empty()) {
        return;
      }
      part = std::move(partPdfs_[joinedParts_]);
      partPdfs_[joinedParts_].clear();
    }
    if (joinedParts_ == 0) firstPart_ = part;
    ++joinedParts_;
    joining_.Append(part);
    // From the second part on, the file is the join: what is final is written at once, so
    // that a PDF of many pages is not held whole in memory.
    if (joinedParts_ > 1) {
      firstPart_.clear();
      joinedFile_->Write(joining_.TakeFinalBytes());
    }
  }
}

void PageDrawer::Work() {
  // A font of its own: threads that shared one would wait for each other at every glyph.
  std::unique_ptr<MonospaceFont> font;
  try {
    font = std::make_unique<MonospaceFont>();
  } catch (...) {
    Fail();
    return;
  }
  PagePainter painter(*font, options_);
  Surface canvas;
  for (;;) {
    struct Work work;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [&] { return ending_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      work = std::move(waiting_.front());
      waiting_.pop_front();
    }
    room_.notify_one();
    try {
      Draw(work, painter, canvas);
    } catch (...) {
      Fail();
    }
    room_.notify_one();
  }
}

// Keeps the first failure for the thread that hands out the pages; called in a handler.
void PageDrawer::Fail() {
  const int error = errno;
  {
    std::lock_guard lock(mutex_);
    if (!failure_) {
      failure_ = std::current_exception();
      failureErrno_ = error;
    }
    waiting_.clear();
  }
  room_.notify_one();
}

void PageDrawer::Draw(const struct Work& work, PagePainter& painter, Surface& canvas) {
  const double width = options_.sheet.pageWidth;
  const double height = options_.sheet.pageHeight;
  if (format_ != OutputFormat::kPdf) {
    for (const PageInk& page : work.pages) {
      DrawPictureFile(files_.Page(page.number), files_.Name(page.number),
                      format_ == OutputFormat::kPng, width, height, page, painter, canvas);
    }
    return;
  }
  std::string bytes;
  PdfPages pdf(bytes, files_.Name(1), width, height);
  for (const PageInk& page : work.pages) pdf.Draw(page, painter);
  pdf.Finish();
  std::lock_guard lock(mutex_);
  partPdfs_[work.part] = std::move(bytes);
}

void PageDrawer::RethrowFailure() {
  std::lock_guard lock(mutex_);
  if (!failure_) return;
  // The error number is the drawing thread's own: the caller reads it from its thread.
  errno = failureErrno_;
  std::rethrow_exception(failure_);
}

void PageDrawer::Finish() {
  if (painter_) {
    if (pdf_) pdf_->Finish();
    return;
  }
  if (!collecting_.empty()) Submit();
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  work_.notify_all();
  workers_.clear();
  RethrowFailure();
  if (format_ != OutputFormat::kPdf) return;
  JoinDrawnParts();
  partPdfs_.clear();
  if (parts_ == 1) {
    // A single part is the PDF as cairo wrote it, kept for whoever reads it back.
    joined_ = std::move(firstPart_);
    joinedFile_->Write(joined_);
  } else {
    // The rest of the join after what was written as it grew: the file is read back whole.
    const GrowingPdf::Version rest = joining_.Write();
    joinedFile_->Write(rest.kept);
    joinedFile_->Write(rest.rest);
  }
  joinedFile_->Close();
}

}  // namespace kestovar::drawing
