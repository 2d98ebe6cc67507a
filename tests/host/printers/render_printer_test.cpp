// LPT targets that draw: the program's own label jobs, printed by PrintLabels through the
// real printer targets, become a picture that is complete after every label.
#include "host/printers/render_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <tuple>

#include "drawing/label_document.h"
#include "drawing/output_format.h"
#include "host/printers/printer_targets.h"
#include "printing/printer_codes.h"
#include "support/failures.h"
#include "support/ordinary_user.h"
#include "support/pdf_text.h"
#include "support/program_labels.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

// The scripted machine with the host's printer targets behind its ports, asked for the printer
// type as the program's main asks for it.
struct DrawingMachine {
  DrawingMachine(const std::string& lpt1, const drawing::DrawingOptions& options = {})
      : printers({{1, lpt1}}, PrinterTargets::kTimeout, options),
        platform(HostServices{console, drives, printers, machine}),
        program(platform) {
    printers.SetPrinterTypeSource(
        [this] { return PrinterTypeNumber(state.parameters.settings.PrinterTypeParam); });
  }

  // Prints the job, as often as it says, up to the closing prompt.
  void Print(const ProgramJob& job) {
    PrepareProgramJob(program, state, job);
    for (int again = 1; again < job.printings; ++again) console.Add("P");
    PrintPreparedJob(program, state);
  }

  ScriptedConsole console;
  NoDrives drives;
  FixedMachine machine;
  PrinterTargets printers;
  Platform platform;
  Program program;
  ProgramState state;
};

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Each job adds its labels; the type in force when a job prints gives its units: after the
// first job the type changes from 1 to 2, and the name lines of both stay 1/12 inch apart.
TEST(RenderPrinter, EachJobAddsItsLabelsInTheTypeInForce) {
  TempFolder folder;
  DrawingMachine machine((folder / "labels.pdf").string());
  int pagesAfterFirstJob = 0;
  std::set<std::string> namesAfterFirstJob;
  machine.console.onPoll = [&](long poll) {
    if (poll != 0) return;
    pagesAfterFirstJob = PdfPageCount(folder / "labels.pdf");
    namesAfterFirstJob = folder.Names();
    ParameterSet& settings = machine.state.parameters.settings;
    settings.PrinterTypeParam = "2";
    SetPrinterCodes(machine.platform, settings.PrinterTypeParam, machine.state.printer.codes);
  };
  machine.Print({.names = 40, .type = 1, .printings = 2});

  EXPECT_EQ(pagesAfterFirstJob, 2);
  EXPECT_EQ(namesAfterFirstJob, std::set<std::string>{"labels.pdf"}) << "no temporary file left";
  ASSERT_EQ(PdfPageCount(folder / "labels.pdf"), 4);
  const std::vector<std::string> names = JobNames(40);
  for (int page = 1; page <= 4; ++page) {
    const std::vector<std::string> words = Words(PdfText(folder / "labels.pdf", page));
    const std::string& first = names[page % 2 == 1 ? 0 : 36];
    EXPECT_NE(std::find(words.begin(), words.end(), first), words.end()) << "page " << page;
  }
  // Name lines 1/12 inch (6 points) apart on the first label of both jobs.
  std::map<int, std::vector<double>> lineTops;  // page -> the tops of NAME0001 and NAME0005
  for (const PdfWord& word : PdfWords(folder / "labels.pdf")) {
    if (word.text == names[0] || word.text == names[4]) lineTops[word.page].push_back(word.yMin);
  }
  for (const int page : {1, 3}) {
    ASSERT_EQ(lineTops[page].size(), 2u) << page;
    EXPECT_NEAR(lineTops[page][1] - lineTops[page][0], 6, 0.01) << "page " << page;
  }
}

// The label printing and the screen are the same whichever printer receives the job.
TEST(RenderPrinter, TheScreenIsThatOfAnyPrinter) {
  TempFolder folder;
  DrawingMachine drawing((folder / "labels.png").string());
  drawing.Print({.names = 80, .type = 4});
  TestProgram plain;
  PrepareProgramJob(plain.program, plain.state(), {.names = 80, .type = 4});
  PrintPreparedJob(plain.program, plain.state());
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(RowText(drawing.platform.Grid(), row), RowText(plain.grid(), row)) << row;
  }
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"labels.png", "labels-2.png", "labels-3.png"}));
}

// A new run starts a new picture: what an earlier run drew is replaced, its extra pages too,
// and other files are left alone.
TEST(RenderPrinter, ANewRunStartsANewPicture) {
  TempFolder folder;
  {
    DrawingMachine first((folder / "run.svg").string());
    first.Print({.names = 100, .type = 1});
  }
  folder.Write("run-7.svg", "not a page of this picture's run");
  folder.Write("notes.txt", "mine");
  ASSERT_EQ(folder.Names(),
            (std::set<std::string>{"run.svg", "run-2.svg", "run-3.svg", "run-7.svg", "notes.txt"}));
  DrawingMachine second((folder / "run.svg").string());
  second.Print({.names = 3, .type = 1});
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"run.svg", "run-7.svg", "notes.txt"}));

  const auto pdf = folder / "run.pdf";
  DrawingMachine(pdf.string()).Print({.names = 100, .type = 1});
  DrawingMachine(pdf.string()).Print({.names = 3, .type = 1});
  EXPECT_EQ(PdfPageCount(pdf), 1);
}

// The drawing options of the run reach every printer that draws.
TEST(RenderPrinter, TheSheetOfTheRun) {
  TempFolder folder;
  const drawing::DrawingOptions options{.sheet = *drawing::FindSheetLayout("a4-2x8")};
  DrawingMachine machine((folder / "sheet.pdf").string(), options);
  machine.Print({.names = 73, .type = 3, .printings = 2});
  EXPECT_EQ(PdfPageCount(folder / "sheet.pdf"), 1);
  EXPECT_EQ(PdfPageSize(folder / "sheet.pdf"), "595.276 x 841.89 pts (A4)");
}

// Only .pdf, .png and .svg draw; any other file keeps the printer's bytes.
TEST(RenderPrinter, OtherNamesKeepTheBytes) {
  TempFolder folder;
  DrawingMachine machine((folder / "labels.PRN").string());
  machine.Print({.names = 2, .type = 1});
  EXPECT_EQ(folder.Read("labels.PRN"), PrintedStream({.names = 2, .type = 1}));
}

// The failure that closing a label into a picture at target raises.
HostFailure CloseFailure(const fs::path& target, drawing::OutputFormat format) {
  RenderPrinter printer(target, format, {});
  std::unique_ptr<ByteSink> channel = printer.Open(1);
  const std::string bytes = "LABEL\r\n";
  channel->Write({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  try {
    channel->Close();
  } catch (const HostFailure& failure) {
    return failure;
  }
  ADD_FAILURE() << target << ": the close succeeded";
  return {};
}

// A picture that cannot be written is the printer's failure, at the close of the label, and
// leaves no temporary file behind. Its note says why, naming the picture asked for, as one
// line of the screen that keeps the reason at its end.
TEST(RenderPrinter, APictureThatCannotBeWrittenFailsTheCloseAndSaysWhy) {
  TempFolder folder;
  const struct {
    std::string name;
    drawing::OutputFormat format;
  } cases[] = {{"labels.pdf", drawing::OutputFormat::kPdf},
               {std::string(90, 'n') + ".png", drawing::OutputFormat::kPng}};
  for (const auto& c : cases) {
    const fs::path target = folder / "gone" / c.name;
    const HostFailure failure = CloseFailure(target, c.format);
    EXPECT_EQ(failure.number, kDiskNotReady);
    const std::string said = "cannot write " + target.string() + ": No such file or directory";
    if (said.size() < ScreenGrid::kColumns) {
      EXPECT_EQ(failure.note, said);
    } else {
      EXPECT_EQ(failure.note.size(), ScreenGrid::kColumns - 1) << failure.note;
      EXPECT_TRUE(failure.note.starts_with("...")) << failure.note;
      EXPECT_TRUE(said.ends_with(failure.note.substr(3))) << failure.note;
    }
    EXPECT_TRUE(folder.Names().empty());
  }
}

// A picture the user may not write stays as it is, for root too, although the rename that
// replaces it would pass: the printer fails as it does on a stream file the user may not write.
TEST(RenderPrinter, APictureTheUserMayNotWriteStaysAndIsAPrinterFailure) {
  namespace fs = std::filesystem;
  constexpr fs::perms kReadOnly =
      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  for (const std::string picture : {"labels.pdf", "labels.png", "labels.svg"}) {
    SCOPED_TRACE(picture);
    TempFolder folder;
    folder.Write(picture, "the user's own picture");
    folder.Write("labels.prn", "the user's own stream");
    for (const std::string& file : {picture, std::string("labels.prn")}) {
      fs::permissions(folder / file, kReadOnly);
    }
    const auto jobFailure = [&](const std::string& target) {
      PrinterTargets printers({{1, (folder / target).string()}});
      return FailureOf([&] { printers.OpenPrinter(1)->Close(); });
    };
    EXPECT_EQ(jobFailure(picture), kDiskMediaError);
    const int asOrdinaryUser = AsOrdinaryUser(folder.Path(), [&] {
      const int stream = jobFailure("labels.prn");
      return jobFailure(picture) == stream ? stream : 0;
    });
    EXPECT_EQ(asOrdinaryUser, kDiskMediaError) << "not the failure of a stream file";
    EXPECT_EQ(folder.Read(picture), "the user's own picture");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{picture, "labels.prn"}));
  }
}

// A later page that an earlier run left, which this run would replace or remove, is the user's
// as much as page 1.
TEST(RenderPrinter, ALaterPageTheUserMayNotWriteStaysAndIsAPrinterFailure) {
  namespace fs = std::filesystem;
  for (const std::string extension : {"png", "svg"}) {
    SCOPED_TRACE(extension);
    TempFolder folder;
    const std::vector<std::string> pages = {"labels." + extension, "labels-2." + extension,
                                            "labels-3." + extension};
    for (const std::string& page : pages) folder.Write(page, "the user's " + page);
    fs::permissions(folder / pages[2], fs::perms(0444));
    PrinterTargets printers({{1, (folder / pages[0]).string()}});
    EXPECT_EQ(FailureOf([&] { printers.OpenPrinter(1)->Close(); }), kDiskMediaError);
    for (const std::string& page : pages) EXPECT_EQ(folder.Read(page), "the user's " + page);
    EXPECT_EQ(folder.Names(), (std::set<std::string>(pages.begin(), pages.end())));
  }
}

// A run of jobs draws only what each job may change; the picture after the last job is the
// one that all of them drawn at once make, page for page.
TEST(RenderPrinter, ARunOfJobsEndsInThePictureOfAllOfThem) {
  const auto fileText = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // cairo numbers the surfaces of the process; an SVG names its own by that number.
    return std::regex_replace(text, std::regex("surface[0-9]+"), "surface");
  };
  // As the program prints: a stream a label, each ended by the end-of-file byte.
  std::vector<std::string> jobs;
  for (int job = 0; job < 24; ++job) {
    const std::string stream = PrintedStream({.names = 1 + job * 29 % 80});
    for (std::size_t start = 0, end; (end = stream.find('\x1a', start)) != std::string::npos;
         start = end + 1) {
      jobs.push_back(stream.substr(start, end + 1 - start));
    }
  }
  // Square labels of 3 1/2-inch diskettes, nine a letter sheet: each job stacked on one.
  const drawing::LabelGrid squares{
      .columns = 3, .rows = 3, .x = 0.125, .y = 0.5, .across = 2.75, .down = 3};
  const drawing::SheetLayout diskettes{.name = "diskettes",
                                       .paper = "",
                                       .pageWidth = 8.5,
                                       .pageHeight = 11,
                                       .labelWidth = 2.75,
                                       .labelHeight = 2.75,
                                       .margin = 0.0625,
                                       .labels = drawing::PlacesOf({&squares, 1}, 2.75, 2.75),
                                       .fit = drawing::FitOf(2.75, 2.75, 0.0625)};
  for (const drawing::SheetLayout& sheet :
       {*drawing::FindSheetLayout("strip"), *drawing::FindSheetLayout("letter-2x10"), diskettes}) {
    for (const char* name : {"run.pdf", "run.png", "run.svg"}) {
      SCOPED_TRACE(std::string(name) + " on " + sheet.name);
      TempFolder folder;
      const drawing::DrawingOptions options{.sheet = sheet};
      const std::filesystem::path run = folder / name;
      const drawing::OutputFormat format = *drawing::FormatOfPath(run);
      RenderPrinter printer(run, format, options);
      const std::filesystem::path whole =
          folder / (std::string("whole") + run.extension().string());
      drawing::LabelDocument document(whole, format, options);
      for (const std::string& job : jobs) {
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(job.data()),
                                                  job.size());
        std::unique_ptr<ByteSink> channel = printer.Open(1);
        channel->Write(bytes);
        channel->Close();
        document.AddStream(bytes, 1);
      }
      document.Close();
      if (format == drawing::OutputFormat::kPdf) {
        const auto words = [](const std::filesystem::path& pdf) {
          std::vector<std::tuple<int, std::string, double, double, double, double>> all;
          for (const PdfWord& w : PdfWords(pdf)) {
            all.emplace_back(w.page, w.text, w.xMin, w.yMin, w.xMax, w.yMax);
          }
          return all;
        };
        ASSERT_EQ(PdfPageCount(run), PdfPageCount(whole));
        EXPECT_GT(words(whole).size(), 500u);
        EXPECT_EQ(words(run), words(whole));
        continue;
      }
      ASSERT_GT(document.Files().size(), 1u);
      for (std::size_t page = 0; page < document.Files().size(); ++page) {
        const std::filesystem::path drawn = drawing::PageFilePath(run, static_cast<int>(page) + 1);
        ASSERT_TRUE(std::filesystem::exists(drawn)) << drawn;
        EXPECT_TRUE(fileText(drawn) == fileText(document.Files()[page])) << "page " << page + 1;
      }
      EXPECT_FALSE(std::filesystem::exists(
          drawing::PageFilePath(run, static_cast<int>(document.Files().size()) + 1)));
    }
  }
}

// One job's stream through the printer: opened, written and closed.
void PrintStream(RenderPrinter& printer, const std::string& stream) {
  std::unique_ptr<ByteSink> channel = printer.Open(1);
  channel->Write({reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()});
  channel->Close();
}

// The streams drawn at once, as one document, into the PDF named.
void DrawAtOnce(const fs::path& pdf, const std::vector<std::string>& streams,
                const drawing::DrawingOptions& options = {}) {
  drawing::LabelDocument document(pdf, drawing::OutputFormat::kPdf, options);
  for (const std::string& stream : streams) {
    document.AddStream({reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()}, 1);
  }
  document.Close();
}

// Jobs of 1 to 30 labels make pages final at different jobs, on a strip and on sheets, one
// ending on a sheet's edge: after every job the PDF is one that a strict reader checks clean,
// with the words and the look of a drawing of all the jobs so far at once.
TEST(RenderPrinter, APdfIsWholeAfterEveryJob) {
  const ProgramJob jobs[] = {
      {.names = 1},
      {.names = 108, .printings = 10},
      {.names = 40},
      {.names = 36, .printings = 7},
      {.names = 72, .printings = 7},
      {.names = 100},
      {.names = 112, .printings = 5},
      {.names = 90, .printings = 9},
  };
  for (const char* sheet : {"strip", "letter-2x10"}) {
    SCOPED_TRACE(sheet);
    TempFolder folder;
    const drawing::DrawingOptions options{.sheet = *drawing::FindSheetLayout(sheet)};
    const fs::path run = folder / "run.pdf";
    RenderPrinter printer(run, drawing::OutputFormat::kPdf, options);
    std::vector<std::string> streams;
    for (const ProgramJob& job : jobs) {
      streams.push_back(PrintedStream(job));
      SCOPED_TRACE("after job " + std::to_string(streams.size()));
      PrintStream(printer, streams.back());
      const fs::path whole = folder / "whole.pdf";
      DrawAtOnce(whole, streams, options);
      EXPECT_EQ(PdfCheckProblems(run), "");
      const std::vector<PdfWord> words = PdfWords(whole);
      ASSERT_FALSE(words.empty());
      EXPECT_EQ(PdfWords(run), words);
      const std::vector<std::string> pictures = PdfPagePictures(whole, 24);
      ASSERT_EQ(PdfPagePictures(run, 24), pictures);
    }
  }
}

// Each version of a PDF is written over the one before the last, hidden beside it, and the
// two swap names. What others hold of the picture never changes under them: a reader that
// keeps an earlier version open, a link the user made to it, a file the user put in its place.
// Each version replaces the PDF whole, as any picture is replaced: what a reader or a link
// holds of an earlier one stays as it was, and nothing is left beside it.
TEST(RenderPrinter, APdfIsReplacedWholeAndWhatOthersHoldStays) {
  TempFolder folder;
  const fs::path target = folder / "labels.pdf";
  std::vector<std::string> streams;
  // Prints a job and checks the picture against one drawing of all the jobs so far.
  const auto print = [&](RenderPrinter& printer, int names) {
    streams.push_back(PrintedStream({.names = names}));
    PrintStream(printer, streams.back());
    const TempFolder elsewhere;
    const fs::path whole = elsewhere / "whole.pdf";
    DrawAtOnce(whole, streams);
    EXPECT_EQ(PdfCheckProblems(target), "") << "after job " << streams.size();
    EXPECT_EQ(PdfWords(target), PdfWords(whole)) << "after job " << streams.size();
  };
  {
    RenderPrinter printer(target, drawing::OutputFormat::kPdf, {});
    for (const int names : {40, 1, 80}) print(printer, names);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"labels.pdf"});

    // A viewer that keeps its file open.
    const std::string viewed = FileBytes(target);
    const int reader = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    for (const int names : {36, 72, 5}) print(printer, names);
    std::string stillViewed(viewed.size() + 1, '\0');
    stillViewed.resize(static_cast<std::size_t>(
        std::max<ssize_t>(0, ::pread(reader, stillViewed.data(), stillViewed.size(), 0))));
    ::close(reader);
    EXPECT_TRUE(stillViewed == viewed) << "the open version changed under its reader";

    // A link the user made to one version.
    ASSERT_EQ(::link(target.c_str(), (folder / "keep.pdf").c_str()), 0);
    const std::string kept = FileBytes(folder / "keep.pdf");
    for (const int names : {12, 100, 30}) print(printer, names);
    EXPECT_TRUE(FileBytes(folder / "keep.pdf") == kept) << "a linked version changed";

    // A file the user wrote in the picture's place, in place and as a new file.
    std::ofstream(target, std::ios::trunc) << "mine";
    for (const int names : {7, 8, 9}) print(printer, names);
    std::ofstream(folder / "new.pdf") << "mine too";
    fs::rename(folder / "new.pdf", target);
    for (const int names : {9, 50, 3}) print(printer, names);
  }
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"keep.pdf", "labels.pdf"}));
}

// The program's tab moves the print right; the drawing puts its labels there.
TEST(RenderPrinter, TheLabelsStandWhereTheTabPutsThePrint) {
  TempFolder folder;
  DrawingMachine machine((folder / "tab.pdf").string());
  machine.printers.SetTabSource([] { return 10; });
  machine.Print({.names = 40, .type = 1, .tab = 10});
  std::set<std::string> found;
  for (const PdfWord& word : PdfWords(folder / "tab.pdf")) found.insert(word.text);
  for (const std::string& name : JobNames(40)) EXPECT_TRUE(found.contains(name)) << name;
}

TEST(RenderPrinter, TypeNumbers) {
  EXPECT_EQ(PrinterTypeNumber("1"), 1);
  EXPECT_EQ(PrinterTypeNumber("4"), 4);
  for (const char* other : {"", "5", "0", "12", " 2"}) EXPECT_EQ(PrinterTypeNumber(other), 1);
}

}  // namespace
}  // namespace kestovar::testing
