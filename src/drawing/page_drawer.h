#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "drawing/drawing_options.h"
#include "drawing/monospace_font.h"
#include "drawing/output_format.h"
#include "drawing/page_files.h"
#include "drawing/page_ink.h"
#include "drawing/page_surface.h"
#include "drawing/pdf_join.h"

namespace kestovar::drawing {

// The first pages of a picture that an earlier drawing of it made: they are not drawn again,
// and the files hold the pages after them (a PDF, those pages alone).
struct KeptPages {
  int pages = 0;
};

// Draws the pages of one picture as they are complete, on up to `threads` threads, so that the
// memory it needs is that of a few pages however long the picture is. A PNG's or SVG's pages
// are files of their own; a PDF drawn on more than one thread is drawn in parts of a few
// pages, joined in order at the end into one file with every page's text.
class PageDrawer {
 public:
  PageDrawer(PageFiles& files, OutputFormat format, const DrawingOptions& options,
             const MonospaceFont& font, int threads, KeptPages kept);  // throws DrawingError
  // Stops the threads; the pages not yet drawn are dropped.
  ~PageDrawer();
  PageDrawer(const PageDrawer&) = delete;
  PageDrawer& operator=(const PageDrawer&) = delete;

  // The next page, in order; pages that were kept are skipped. Throws DrawingError, also for
  // a page that failed on another thread.
  void Add(PageInk page);
  // Waits for every page and completes the file or files. Throws DrawingError.
  void Finish();

  // The names of the files written, the first drawn page's first.
  const std::vector<std::filesystem::path>& Files() const { return names_; }
  // The PDF as written, when it was drawn on threads in a single part; empty otherwise (one
  // joined from several parts was written as it grew).
  const std::string& JoinedPdf() const { return joined_; }
  int DrawnPages() const { return lastPage_ - kept_.pages; }

  // Pages a part of a PDF drawn on several threads: each part holds its own fonts.
  static constexpr int kPagesAPart = 8;

 private:
  struct Work {
    int part = 0;
    std::vector<PageInk> pages;
  };

  void DrawHere(const PageInk& page);
  void Submit();
  void Work();
  void Draw(const struct Work& work, PagePainter& painter, Surface& canvas);
  void JoinDrawnParts();
  void Fail();
  void RethrowFailure();

  PageFiles& files_;
  OutputFormat format_;
  DrawingOptions options_;
  const MonospaceFont& font_;  // of the thread that hands out the pages
  KeptPages kept_;
  int lastPage_ = 0;
  std::vector<std::filesystem::path> names_;

  // One thread: drawn as it comes, a PDF straight into its file.
  std::unique_ptr<PagePainter> painter_;
  Surface canvas_;
  std::unique_ptr<PdfPages> pdf_;

  // More threads.
  std::unique_ptr<CairoFile> joinedFile_;
  std::string joined_;
  std::vector<PageInk> collecting_;
  int parts_ = 0;
  std::mutex mutex_;
  std::condition_variable work_;  // a part waits, or the drawing ends
  std::condition_variable room_;  // a part was taken, or one failed
  std::deque<struct Work> waiting_;
  std::vector<std::string> partPdfs_;  // drawn and not yet joined
  GrowingPdf joining_;
  int joinedParts_ = 0;
  std::string firstPart_;
  std::exception_ptr failure_;
  int failureErrno_ = 0;
  bool ending_ = false;
  int threads_ = 1;
  std::vector<std::jthread> workers_;
};

}  // namespace kestovar::drawing
