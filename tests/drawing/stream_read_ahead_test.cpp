// Streams read ahead on other threads, as the batch reads them, draw the pages that reading
// them in their turn draws, and a stream read from other modes than the printer stands in is
// read again in its turn.
#include "drawing/stream_read_ahead.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "drawing/label_document.h"
#include "support/program_labels.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

using drawing::DrawingOptions;
using drawing::LabelDocument;
using drawing::StreamReadAhead;

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Drawn {
  std::vector<std::string> pages;  // the bytes of each PNG page
  int labels = 0;
  int outside = 0;
  int skipped = 0;
  std::vector<bool> taken;  // whether each stream's reading ahead was taken
};

// The streams into a PNG document, each read ahead first when `ahead`.
Drawn Draw(const std::filesystem::path& path, const DrawingOptions& options,
           const std::vector<std::string>& streams, int type, int tab, bool ahead) {
  LabelDocument document(path, options);
  Drawn drawn;
  for (const std::string& stream : streams) {
    std::optional<StreamReadAhead> read;
    if (ahead) read = drawing::ReadStreamAhead(BytesOf(stream), type, tab, options);
    document.AddStream(BytesOf(stream), type, tab, read ? &*read : nullptr);
    drawn.taken.push_back(read && read->used);
  }
  document.Close();
  for (const std::filesystem::path& page : document.Files()) {
    drawn.pages.push_back(FileBytes(page));
  }
  drawn.labels = document.LabelCount();
  drawn.outside = document.CharactersOutside();
  drawn.skipped = document.SkippedCommands();
  return drawn;
}

void ExpectSamePictures(const Drawn& ahead, const Drawn& inTurn) {
  EXPECT_EQ(ahead.labels, inTurn.labels);
  EXPECT_EQ(ahead.outside, inTurn.outside);
  EXPECT_EQ(ahead.skipped, inTurn.skipped);
  ASSERT_EQ(ahead.pages.size(), inTurn.pages.size());
  for (std::size_t page = 0; page < inTurn.pages.size(); ++page) {
    EXPECT_TRUE(ahead.pages[page] == inTurn.pages[page]) << "page " << page + 1;
  }
}

TEST(StreamReadAhead, TheProgramsJobsReadAheadDrawWhatTheyDrawReadInTheirTurn) {
  const struct {
    int type;
    int tab;
    const char* sheet;
  } cases[] = {{1, 0, "letter-2x10"}, {2, 0, "strip"}, {3, 12, "a4-2x8"}, {4, 5, "letter-2x10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + ", tab " + std::to_string(c.tab) + ", " +
                 c.sheet);
    std::vector<std::string> streams;
    for (const int names : {1, 36, 113, 8, 72, 40}) {
      streams.push_back(PrintedStream({.names = names, .type = c.type, .tab = c.tab}));
    }
    TempFolder folder;
    const DrawingOptions options{.sheet = *drawing::FindSheetLayout(c.sheet)};
    const Drawn inTurn = Draw(folder.Path() / "turn.png", options, streams, c.type, c.tab, false);
    const Drawn ahead = Draw(folder.Path() / "ahead.png", options, streams, c.type, c.tab, true);
    ASSERT_GE(inTurn.labels, 10);
    ExpectSamePictures(ahead, inTurn);
    // A job ends in the modes it began in: after the first, every job is taken as read.
    for (std::size_t stream = 1; stream < streams.size(); ++stream) {
      EXPECT_TRUE(ahead.taken[stream]) << "stream " << stream + 1;
    }
  }
}

TEST(StreamReadAhead, AStreamReadFromOtherModesIsReadAgainInItsTurn) {
  const std::string job = PrintedStream({.names = 20});
  // Letter quality, a line spacing of its own and half a line in bold: modes no job sets.
  const std::string modes =
      "\x1bx1\x1b"
      "3\x40"
      "FIRST\r\n\x1b"
      "EBOLD";
  // A stream that ends in a command cut short, and one that feeds too much paper to be held.
  const std::string cut =
      "CUT\r\n\x1b"
      "3";
  const std::string longFeed = "LONG\r\n" + std::string(400, '\n') + "END\r\n";
  const std::vector<std::string> streams = {job, cut, job, longFeed, job, modes, job};
  TempFolder folder;
  const DrawingOptions options{};
  const Drawn inTurn = Draw(folder.Path() / "turn.png", options, streams, 1, 0, false);
  const Drawn ahead = Draw(folder.Path() / "ahead.png", options, streams, 1, 0, true);
  ExpectSamePictures(ahead, inTurn);
  // The first job starts on a printer just switched on, in other modes than a job leaves; the
  // printer drops the command cut short, so the job after it reads alike, as does the one
  // after the long stream, which is not held; the job after the modes is read in them.
  EXPECT_EQ(ahead.taken, (std::vector<bool>{false, false, true, false, true, false, false}));
}

TEST(StreamReadAhead, AReadingIsTakenOnceAndOnlyWithItsOwnTab) {
  const std::string job = PrintedStream({.names = 30, .tab = 4});
  TempFolder folder;
  const DrawingOptions options{};
  LabelDocument document(folder.Path() / "once.png", options);
  document.AddStream(BytesOf(job), 1, 4);
  std::optional<StreamReadAhead> read = drawing::ReadStreamAhead(BytesOf(job), 1, 4, options);
  ASSERT_TRUE(read.has_value());
  document.AddStream(BytesOf(job), 1, 0, &*read);
  EXPECT_FALSE(read->used) << "read with another tab";
  document.AddStream(BytesOf(job), 1, 4, &*read);
  EXPECT_TRUE(read->used);
  const int labels = document.LabelCount();
  document.AddStream(BytesOf(job), 1, 4, &*read);
  EXPECT_GT(document.LabelCount(), labels) << "a used reading is read again, not lost";
  document.Close();
}

}  // namespace
}  // namespace kestovar::testing
